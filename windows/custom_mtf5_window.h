// TfmCustomMTF5: the window of an order blank, on which the operator takes down a long-distance call
// order. To the base window it adds the called party (place, code, phones, surname, address), the
// calling party (phones, surname, input zone), the information panel, the ordered date, time and
// duration, the service marks and services, the order's cost and longest allowed talk, the talk held
// and its sum, and a free-text note on the second page. It fills its controls from the blank, writes
// them back directly on commit, decides which fields stay open at each stage of the order and shows
// the payment state. What each field does while the operator types is the field entry's
// (order_field_entry.cpp). The call-office window derives from it. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/html_draw.h"
#include "windows/custom_mtf.h"

namespace pp::blank {
class tCustomMTF5;
}

namespace pp::toolkit {
class tEdit;
class tGroupBox;
class tImage;
class tListBox;
class tMaskEdit;
class tMemo;
}  // namespace pp::toolkit

namespace pp::windows {

class TfmCustomMTF5 : public TfmCustomMTF {
 public:
  explicit TfmCustomMTF5(const blank::tBlankClass &blankClass);
  std::string_view ClassName() const override { return "TfmCustomMTF5"; }

  // --- Overridden steps of the base window
  void RefreshFields() override;
  void FocusField(std::int32_t kind) override;
  void ClearFields() override;
  // The focused field's exit handler, then every field into the blank's stored values as they are:
  // no setters, so no lookups, tarification checks or history lines.
  void CommitEdits() override;
  void UpdateEnabledState() override;
  void DuplicateBlank() override;
  void ShowTariffChange(std::string_view infoText) override;

  // --- Overridable operations of the order window
  // The bound blank's services or service marks from a comma list, then its window refreshed.
  virtual void SetServicesText(std::string_view list);
  virtual void SetNotesText(std::string_view list);
  // The sum, the talk line, the order's cost and the longest allowed talk.
  virtual void ShowPayment();
  // Called before the category pop-up opens; a derived window may name the categories there.
  virtual void PrepareCategoryNames() {}

  // Draws `text` in the information panel (HTML; plain lines are wrapped in the panel's page) and
  // keeps it, trimmed, for committing.
  void ShowInfoPanel(std::string_view text);
  const std::string &GetInfoPanelText() const { return infoPanelText_; }
  // Clears the modified flag of every edit, memo and masked edit.
  void ResetModified();
  // A grey line of one pixel under `edit`, as wide as it, on its parent.
  void EditUnderline(toolkit::tEdit &edit);

  // The bound order blank, or null.
  blank::tCustomMTF5 *OrderBlank() const;

  // --- Controls
  toolkit::tEdit &edCategType() const { return *edCategType_; }
  toolkit::tEdit &edDestPlace() const { return *edDestPlace_; }
  toolkit::tEdit &edDestCode() const { return *edDestCode_; }
  toolkit::tEdit &edDestPhones() const { return *edDestPhones_; }
  toolkit::tEdit &edDestName() const { return *edDestName_; }
  toolkit::tEdit &edDestAddress() const { return *edDestAddress_; }
  toolkit::tEdit &edLocPhones() const { return *edLocPhones_; }
  toolkit::tEdit &edLocName() const { return *edLocName_; }
  toolkit::tMaskEdit &meOrderDate() const { return *meOrderDate_; }
  toolkit::tMaskEdit &meOrderTime() const { return *meOrderTime_; }
  toolkit::tMaskEdit &meZakDur() const { return *meZakDur_; }
  toolkit::tListBox &lbxSLNotes() const { return *lbxSLNotes_; }
  toolkit::tListBox &lbxServices() const { return *lbxServices_; }
  toolkit::tMemo &mmNotes() const { return *mmNotes_; }
  toolkit::tLabel &lblOrderPayment() const { return *lblOrderPayment_; }
  toolkit::tLabel &lblMaxDuration() const { return *lblMaxDuration_; }
  toolkit::tLabel &lblTalkInfo() const { return *lblTalkInfo_; }
  toolkit::tLabel &lblTalkDate() const { return *lblTalkDate_; }
  toolkit::tLabel &lblCallingParty() const { return *lblCallingParty_; }
  toolkit::tEdit &edFullSumm() const { return *edFullSumm_; }
  toolkit::tPanel &pnlCalledParty() const { return *pnlCalledParty_; }
  toolkit::tPanel &pnlCallingParty() const { return *pnlCallingParty_; }
  toolkit::tPanel &pnlAuthorizeData() const { return *pnlAuthorizeData_; }
  toolkit::tPanel &pnlLocData() const { return *pnlLocData_; }
  toolkit::tPanel &pnlAddInfo() const { return *pnlAddInfo_; }
  toolkit::tPanel &pnlServices() const { return *pnlServices_; }
  toolkit::tPanel &pnlPayment() const { return *pnlPayment_; }
  toolkit::tPanel &pnlAddFields() const { return *pnlAddFields_; }
  toolkit::tImage &imgAdditionalInfo() const { return *imgAdditionalInfo_; }
  toolkit::tMenuItem &miPrint() const { return *miPrint_; }

 protected:
  // For derived windows: their layouts, base first, applied after this window's.
  TfmCustomMTF5(const blank::tBlankClass &blankClass, const std::vector<std::string_view> &derivedLayouts);

 private:
  // Registers the exit handlers and the key and list events of the fields (order_field_entry.cpp).
  void InstallFieldEntry();
  void Print();
  // The talk line from the blank's talk duration and time.
  void ShowTalkLine(blank::tCustomMTF5 &blank);
  // The order's cost and longest allowed talk labels.
  void ShowOrderCost(blank::tCustomMTF5 &blank);
  void ShowMaxDuration(blank::tCustomMTF5 &blank);
  // A comma list into a list box, keeping the selection while the list has the focus.
  static void FillList(toolkit::tListBox &list, std::string_view commaList);

  std::string infoPanelText_;
  // What the information panel's picture shows: its page, size and the library that drew it.
  struct tDrawnPanel {
    std::string html;
    int right = 0;
    int bottom = 0;
    tDrawHTMLEx draw = nullptr;
  } drawnPanel_;
  // The window's edits, memos and masked edits among its components, in their order, and how many of
  // the components have been looked at for them (ResetModified).
  std::vector<toolkit::tEdit *> edits_;
  std::size_t componentsSeen_ = 0;

  toolkit::tEdit *edCategType_;
  toolkit::tEdit *edDestPlace_;
  toolkit::tEdit *edDestCode_;
  toolkit::tEdit *edDestPhones_;
  toolkit::tEdit *edDestName_;
  toolkit::tEdit *edDestAddress_;
  toolkit::tEdit *edLocPhones_;
  toolkit::tEdit *edLocName_;
  toolkit::tMaskEdit *meOrderDate_;
  toolkit::tMaskEdit *meOrderTime_;
  toolkit::tMaskEdit *meZakDur_;
  toolkit::tListBox *lbxSLNotes_;
  toolkit::tListBox *lbxServices_;
  toolkit::tMemo *mmNotes_;
  toolkit::tLabel *lblOrderPayment_;
  toolkit::tLabel *lblMaxDuration_;
  toolkit::tLabel *lblTalkInfo_;
  toolkit::tLabel *lblTalkDate_;
  toolkit::tLabel *lblCallingParty_;
  toolkit::tEdit *edFullSumm_;
  toolkit::tPanel *pnlCalledParty_;
  toolkit::tPanel *pnlCallingParty_;
  toolkit::tPanel *pnlAuthorizeData_;
  toolkit::tPanel *pnlLocData_;
  toolkit::tPanel *pnlAddInfo_;
  toolkit::tPanel *pnlServices_;
  toolkit::tPanel *pnlPayment_;
  toolkit::tPanel *pnlAddFields_;
  toolkit::tImage *imgAdditionalInfo_;
  toolkit::tMenuItem *miPrint_;
};

}  // namespace pp::windows
