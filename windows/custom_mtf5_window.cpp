/*
 * Shows an order blank in the window's controls, decides which of them may be edited, and gathers
 * the edits back into the blank. RefreshFields copies the blank's values into the controls and
 * CommitEdits reads them back into one structure for StoreWindowFields, so a change to how a field
 * is shown must be matched in how it is read. The information panel is only a picture, so its text
 * is kept in infoPanelText_ between the two. The bound blank is fetched afresh in each operation
 * and may be absent. The constructor has to look up the controls before anything else here can
 * run.
 */
#include "windows/custom_mtf5_window.h"

#include <algorithm>
#include <limits>

#include "blank/category_list.h"
#include "blank/custom_mtf5.h"
#include "hostlink/rmt_call.h"
#include "hostlink/rmt_conn.h"
#include "platform/os/clock.h"
#include "platform/os/device_context.h"
#include "platform/os/screen.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/layout.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/mask_edit.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/tabs.h"
#include "support/html_draw.h"
#include "windows/duplicate_blank.h"
#include "windows/duration_text.h"
#include "windows/info_panel.h"
#include "windows/money_text.h"
#include "windows/order_time_text.h"
#include "windows/phone_list_entry.h"
#include "windows/side_b_call.h"

namespace pp::windows {
namespace {

using namespace pp::literals;
using rtl::Currency;
using toolkit::LayoutComponent;

// The host's answer for a talk without a limit (and above).
constexpr std::int32_t kUnlimitedDuration = 2147483645;
// The host's queries on a call and on the connection.
constexpr char kSideA = 'A';
constexpr char kSideB = 'B';
constexpr std::int32_t kConnectionTalking = 1;

// The information panel's drawing reaches past the image on every side, as the page has margins.
constexpr int kPanelOverhangLeft = -3;
constexpr int kPanelOverhangTop = -3;
constexpr int kPanelExtraWidth = 10;
constexpr int kPanelExtraHeight = 15;

// Turns a getter that writes to an output parameter into an expression. A getter that writes
// nothing yields an empty string.
std::string Field(blank::tCustomMTF5 &blank, void (blank::tCustomMTF5::*getter)(std::string &)) {
  std::string text;
  (blank.*getter)(text);
  return text;
}

// The list is made read-only and not disabled, because the append-only entry still takes certain
// typed characters in a read-only list. The grey font is what tells the operator that the numbers
// are fixed.
void SetPhonesReadOnly(toolkit::tEdit &edit, bool readOnly) {
  edit.SetReadOnly(readOnly);
  auto font = edit.Font();
  font.colour = readOnly ? toolkit::kGray : toolkit::kBlack;
  edit.SetFont(font);
}

void SetFontColour(toolkit::tControl &control, toolkit::tColour colour) {
  auto font = control.Font();
  font.colour = colour;
  control.SetFont(font);
}

}  // namespace

TfmCustomMTF5::TfmCustomMTF5(const blank::tBlankClass &blankClass) : TfmCustomMTF5(blankClass, {}) {}

TfmCustomMTF5::TfmCustomMTF5(const blank::tBlankClass &blankClass, const std::vector<std::string_view> &derivedLayouts)
    : TfmCustomMTF(blankClass, [&] {
        // Evaluated as an argument of the base constructor, before the members exist, so it may
        // use the parameters only. A derived window that passes "X" gives {"TfmCustomMTF5", "X"},
        // which keeps the base-first order the base class expects.
        std::vector<std::string_view> layouts{"TfmCustomMTF5"};
        layouts.insert(layouts.end(), derivedLayouts.begin(), derivedLayouts.end());
        return layouts;
      }()) {
  // The layouts have been applied by the base constructor, so the components can be found by name.
  // LayoutComponent returns a reference, hence none of these pointers is null and the rest of the
  // code uses them unchecked. The form owns the components.
  edCategType_ = &LayoutComponent<toolkit::tEdit>(*this, "edCategType");
  edDestPlace_ = &LayoutComponent<toolkit::tEdit>(*this, "edDestPlace");
  edDestCode_ = &LayoutComponent<toolkit::tEdit>(*this, "edDestCode");
  edDestPhones_ = &LayoutComponent<toolkit::tEdit>(*this, "edDestPhones");
  edDestName_ = &LayoutComponent<toolkit::tEdit>(*this, "edDestName");
  edDestAddress_ = &LayoutComponent<toolkit::tEdit>(*this, "edDestAddress");
  edLocPhones_ = &LayoutComponent<toolkit::tEdit>(*this, "edLocPhones");
  edLocName_ = &LayoutComponent<toolkit::tEdit>(*this, "edLocName");
  meOrderDate_ = &LayoutComponent<toolkit::tMaskEdit>(*this, "meOrderDate");
  meOrderTime_ = &LayoutComponent<toolkit::tMaskEdit>(*this, "meOrderTime");
  meZakDur_ = &LayoutComponent<toolkit::tMaskEdit>(*this, "meZakDur");
  lbxSLNotes_ = &LayoutComponent<toolkit::tListBox>(*this, "lbxSLNotes");
  lbxServices_ = &LayoutComponent<toolkit::tListBox>(*this, "lbxServices");
  mmNotes_ = &LayoutComponent<toolkit::tMemo>(*this, "mmNotes");
  lblOrderPayment_ = &LayoutComponent<toolkit::tLabel>(*this, "lblOrderPayment");
  lblMaxDuration_ = &LayoutComponent<toolkit::tLabel>(*this, "lblMaxDuration");
  lblTalkInfo_ = &LayoutComponent<toolkit::tLabel>(*this, "lblTalkInfo");
  lblTalkDate_ = &LayoutComponent<toolkit::tLabel>(*this, "lblTalkDate");
  lblCallingParty_ = &LayoutComponent<toolkit::tLabel>(*this, "lblCallingParty");
  edFullSumm_ = &LayoutComponent<toolkit::tEdit>(*this, "edFullSumm");
  pnlCalledParty_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlCalledParty");
  pnlCallingParty_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlCallingParty");
  pnlAuthorizeData_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlAuthorizeData");
  pnlLocData_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlLocData");
  pnlAddInfo_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlAddInfo");
  pnlServices_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlServices");
  pnlPayment_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlPayment");
  pnlAddFields_ = &LayoutComponent<toolkit::tPanel>(*this, "pnlAddFields");
  imgAdditionalInfo_ = &LayoutComponent<toolkit::tImage>(*this, "imgAdditionalInfo");
  miPrint_ = &LayoutComponent<toolkit::tMenuItem>(*this, "miPrint");

  miPrint_->OnClick = [this](toolkit::tMenuItem &) { Print(); };
  // Copied before the next statement replaces it, and captured by value because this local is gone
  // when a tab is clicked. The base handler runs first, and only the first tab then needs the
  // enabled state worked out again.
  auto baseTabClick = tbsPages().OnClick;
  tbsPages().OnClick = [this, baseTabClick](toolkit::tControl &tabs) {
    if (baseTabClick) baseTabClick(tabs);
    if (tbsPages().TabIndex() == 0) UpdateEnabledState();
  };

  // The window's centre at two fifths of the screen's width, vertically centred.
  SetBounds({os::ScreenWidth() * 2 / 5 - Width() / 2, (os::ScreenHeight() - Height()) / 2, Width(), Height()});
  // Must come before the underlines are added below, as each line copies its edit's bounds once
  // and does not follow a later change.
  edDestName_->SetBounds({edDestName_->Left(), edDestName_->Top(), edDestPhones_->Width(), edDestName_->Height()});
  for (auto *edit :
       {edCategType_, edDestPlace_, edDestCode_, edDestPhones_, edDestName_, edDestAddress_, edLocName_, edLocPhones_,
        static_cast<toolkit::tEdit *>(meOrderDate_), static_cast<toolkit::tEdit *>(meOrderTime_),
        static_cast<toolkit::tEdit *>(meZakDur_), edFullSumm_})
    EditUnderline(*edit);
  InstallFieldEntry();
}

// Null both when no blank is bound and when the bound one is of another kind, so callers handle
// the two alike.
blank::tCustomMTF5 *TfmCustomMTF5::OrderBlank() const { return dynamic_cast<blank::tCustomMTF5 *>(CurrentBlank()); }

// The line is added to the edit's own parent, so both use the same coordinates. It leaves one
// pixel free: an edit at top 20 with height 16 gets its line at 37.
void TfmCustomMTF5::EditUnderline(toolkit::tEdit &edit) {
  if (edit.Parent() == nullptr) return;
  auto &line = toolkit::AddControl<toolkit::tShape>(*edit.Parent(), edit.Name() + "Underline");
  line.SetBounds({edit.Left(), edit.Top() + edit.Height() + 1, edit.Width(), 1});
  line.SetColour(toolkit::kGray);
}

// Called after the controls have been filled or cleared, so that text put there by the program
// does not count as the operator's edit.
void TfmCustomMTF5::ResetModified() {
  // A form's components are only ever added to, so each is cast once: casting every component at each
  // binding and refresh took nearly a fifth of the time a window took to show a blank.
  const auto &components = Components();
  // Resumes where the last call stopped: with 40 components seen and 3 added since, 3 are cast.
  // The raw pointers in edits_ hold good only as long as no component is removed.
  for (; componentsSeen_ < components.size(); ++componentsSeen_)
    if (auto *edit = dynamic_cast<toolkit::tEdit *>(components[componentsSeen_].get())) edits_.push_back(edit);
  for (auto *edit : edits_) edit->SetModified(false);
}

// --- Filling and clearing

void TfmCustomMTF5::FillList(toolkit::tListBox &list, std::string_view commaList) {
  // Has to be read before the items are replaced.
  const int previous = list.ItemIndex();
  list.SetItems(rtl::SplitCommaText(commaList));
  // Only a focused list keeps a selection. Row 4 of a list that shrinks to 3 items becomes row 2,
  // and no selection (-1) becomes row 0. The count is tested first because std::clamp is undefined
  // when its upper bound, here -1 for an empty list, lies below the lower one.
  if (list.Focused() && list.Count() > 0)
    list.SetItemIndex(std::clamp(previous, 0, list.Count() - 1));
  else
    list.SetItemIndex(-1);
}

void TfmCustomMTF5::RefreshFields() {
  auto *blank = OrderBlank();
  if (blank == nullptr) {
    ClearFields();
    return;
  }
  TfmCustomMTF::RefreshFields();
  lblNOrder().SetCaption(std::to_string(blank->GetOrderNumber()));
  edCategType_->SetText(blank::CategoryName(blank->GetCategType()).value_or(std::string()));
  edDestPlace_->SetText(Field(*blank, &blank::tCustomMTF5::GetDestPlace));
  edDestCode_->SetText(Field(*blank, &blank::tCustomMTF5::GetDestCode));
  edDestPhones_->SetText(rtl::Trim(Field(*blank, &blank::tCustomMTF5::GetDestPhones)));
  edDestName_->SetText(Field(*blank, &blank::tCustomMTF5::GetDestName));
  edDestAddress_->SetText(Field(*blank, &blank::tCustomMTF5::GetDestAddress));
  // A negative code means there is no zone name to ask for. The run of dashes after it continues
  // the caption as a ruled line.
  const std::string zone = blank->GetZoneCode() < 0 ? std::string("???") : blank->GetZoneName();
  lblCallingParty_->SetCaption(std::string("--Вызывающая сторона----"_cp) + zone + std::string(60, '-'));
  edLocName_->SetText(Field(*blank, &blank::tCustomMTF5::GetCnctToName));
  edLocPhones_->SetText(Field(*blank, &blank::tCustomMTF5::GetCnctToPhones));
  // One moment is split over two fields here; CommitEdits adds the two parts together again.
  meOrderDate_->SetText(DateFieldText(blank->GetProcTime()));
  meOrderTime_->SetText(TimeFieldText(blank->GetProcTime()));
  meZakDur_->SetText(OrderedDurationText(blank->GetZakDur()));
  FillList(*lbxSLNotes_, Field(*blank, &blank::tCustomMTF5::GetServNotes));
  FillList(*lbxServices_, Field(*blank, &blank::tCustomMTF5::GetServices));
  mmNotes_->SetText(Field(*blank, &blank::tCustomMTF5::GetMessage));
  ShowInfoPanel(Field(*blank, &blank::tCustomMTF5::GetInfoText));
  ShowTalkLine(*blank);
  ShowPayment();
  ResetModified();
}

void TfmCustomMTF5::ClearFields() {
  for (auto *edit :
       {edCategType_, edDestPlace_, edDestCode_, edDestPhones_, edDestName_, edDestAddress_, edLocPhones_, edLocName_})
    edit->SetText("");
  // The clock is read once for both fields. Two readings around midnight could pair the old date
  // with the new day's time.
  const auto now = os::Now();
  meOrderDate_->SetText(DateFieldText(now));
  meOrderTime_->SetText(TimeFieldText(now));
  meZakDur_->SetText(OrderedDurationText(-1));
  ShowInfoPanel("");
  lbxSLNotes_->Clear();
  lbxServices_->Clear();
  lblTalkInfo_->SetCaption("");
  lblTalkDate_->SetCaption("");
  mmNotes_->SetText("");
  edFullSumm_->SetText("");
  ResetModified();
  UpdateEnabledState();
}

// --- Committing

void TfmCustomMTF5::CommitEdits() {
  TfmCustomMTF::CommitEdits();
  auto *blank = OrderBlank();
  if (blank == nullptr) return;
  blank::tCustomMTF5::tWindowFields fields;
  if (const auto *names = blank::CategoryNames()) {
    // The type is the position of its name in the category list, the reverse of the CategoryName
    // lookup in RefreshFields. Text that matches no name leaves categType as the structure was
    // created.
    const auto index = names->IndexOf(edCategType_->Text());
    if (index >= 0) fields.categType = static_cast<std::int32_t>(index);
  }
  fields.destPlace = edDestPlace_->Text();
  fields.destCode = edDestCode_->Text();
  // The separator a phone list shows while the operator is in it, ready for the next number, is not
  // part of the list.
  fields.destPhones = LeavePhoneList(edDestPhones_->Text());
  fields.destName = edDestName_->Text();
  fields.destAddress = edDestAddress_->Text();
  fields.cnctToPhones = LeavePhoneList(edLocPhones_->Text());
  fields.cnctToName = edLocName_->Text();
  // The ordered duration never falls below a talk already held.
  const std::int32_t ordered = ParseDuration(meZakDur_->Text());
  const std::int32_t talk = blank->GetTalkDuration();
  // After a talk of 125 an entry of 60 leaves zakDur unset, while 180 is stored. A negative value,
  // which is also how ClearFields shows that no duration is ordered, passes only while there has
  // been no talk.
  if (ordered >= talk || (talk == 0 && ordered < 0)) fields.zakDur = ordered;
  // Date and time fall back separately, from the same clock reading: a readable date with an
  // unreadable time gives that date at the present time of day, and an unreadable date with a
  // readable time gives today at that time.
  const auto now = os::Now();
  const auto day = ReadDateField(meOrderDate_->Text()).value_or(rtl::DateOf(now));
  const auto time = ReadTimeField(meOrderTime_->Text()).value_or(now - rtl::DateOf(now));
  fields.procTime = day + time;
  // Taken from the kept string, as the panel's picture cannot be read back.
  fields.infoText = infoPanelText_;
  fields.servNotes = rtl::JoinCommaText(lbxSLNotes_->Items());
  fields.services = rtl::JoinCommaText(lbxServices_->Items());
  fields.message = mmNotes_->Text();
  blank->StoreWindowFields(fields);
}

// --- Enabled state

void TfmCustomMTF5::UpdateEnabledState() {
  TfmCustomMTF::UpdateEnabledState();
  auto *blank = OrderBlank();
  if (blank == nullptr) return;
  // Printing is settled before the return below, so it also follows the operator number for view,
  // archived and annulled blanks.
  const bool printable = blank->GetCurrentOperator() >= 0;
  miPrint_->SetEnabled(printable);
  miPrint_->SetVisible(printable);
  // For these blanks the fields stay as the base class left them, and none of the rules below
  // applies.
  if (blank == &ViewBlank() || blank->GetStatus() == blank::stArchived || blank->GetStatus() == blank::stAnnulled)
    return;

  const bool noTalk = blank->GetTalkDuration() == 0;
  auto *connection = blank->GetConnection();
  const bool noConn = connection == nullptr;
  // Without a connection the state reads as 0, the same as a connection in state 0. Conditions
  // that need to tell the two apart must test noConn.
  const std::int32_t connState = noConn ? 0 : connection->GetState();
  // The tests differ on purpose of sign: a negative current cost still counts as no sum, but a
  // side's cost counts as soon as it is anything other than zero.
  const bool noSum = blank->GetCurrentCost() <= Currency();
  const bool noSumA = blank->GetSideACost() == Currency();
  const bool noSumB = blank->GetSideBCost() == Currency();
  const bool account = blank->GetAccountMode() != 0;
  auto *callA = blank->GetSideCall(kSideA);
  auto *callB = blank->GetSideCall(kSideB);
  const bool bFree = CallIsFree(callB);
  const bool notTalking = noConn || connState != kConnectionTalking;

  edCategType_->SetEnabled(noTalk);
  // Place and code are open in more cases than the phones below. With a side B call that is not
  // free but whose GetFlag04 is 0, place and code can be edited while the phone list is read-only.
  const bool destinationOpen = noTalk && noSumB && (bFree || (callB != nullptr && callB->GetFlag04() == 0));
  edDestPlace_->SetEnabled(destinationOpen);
  edDestCode_->SetEnabled(destinationOpen);
  SetPhonesReadOnly(*edDestPhones_, !(noTalk && bFree && noSumB));
  edDestName_->SetEnabled(true);
  edDestAddress_->SetEnabled(true);
  edLocName_->SetEnabled(true);
  // Stricter than the called side's list: any connection at all, or a cost on either side, closes
  // it, and an existing side A call must have a non-zero GetFlag19.
  SetPhonesReadOnly(*edLocPhones_,
                    !(noTalk && noConn && noSumA && noSumB && (callA == nullptr || callA->GetFlag19() != 0)));
  const bool timeOpen = noTalk && noSum && (noConn || connState == 0);
  meOrderDate_->SetEnabled(timeOpen);
  meOrderTime_->SetEnabled(timeOpen);
  // A talk already held does not close this field, so the duration can still be raised between
  // connections. CommitEdits is what keeps it from dropping below that talk.
  meZakDur_->SetEnabled(account && !blank->GetSideBNumber().empty() && blank->CanExecute() && notTalking);
  lbxSLNotes_->SetEnabled(account && notTalking);
  lbxServices_->SetEnabled(account && notTalking);
}

// --- Payment display

void TfmCustomMTF5::ShowPayment() {
  auto *blank = OrderBlank();
  if (blank == nullptr) return;
  Currency sum = blank->GetOrderCost();
  toolkit::tColour colour = toolkit::kBlack;
  // A positive current cost wins and is shown in red. Failing that, a blank with a host handle and
  // a side B number shows an estimate for the talk so far in green, with a negative estimate shown
  // as zero. Otherwise the order's cost stays in black.
  if (const Currency current = blank->GetCurrentCost(); current > Currency()) {
    sum = current;
    colour = toolkit::kRed;
  } else if (blank->HostHandle() != 0 && !blank->GetSideBNumber().empty()) {
    sum = std::max(blank->EstimateDue(blank->GetTalkDuration()), Currency());
    colour = toolkit::kGreen;
  }
  edFullSumm_->SetText(MoneyText(sum));
  SetFontColour(*edFullSumm_, colour);
  edFullSumm_->SetReadOnly(true);

  ShowTalkLine(*blank);
  lblOrderPayment_->SetCaption("");
  // ShowMaxDuration may have left this label red with white text, so both colours are taken from
  // the neighbouring label again. The captions are emptied before the return below, or a blank
  // that cannot be executed would keep the amounts of the one shown before.
  lblMaxDuration_->SetColour(lblOrderPayment_->Colour());
  SetFontColour(*lblMaxDuration_, lblOrderPayment_->Font().colour);
  lblMaxDuration_->SetCaption("");
  if (blank->HostHandle() == 0 || !blank->CanExecute()) return;
  ShowOrderCost(*blank);
  ShowMaxDuration(*blank);
}

void TfmCustomMTF5::ShowTalkLine(blank::tCustomMTF5 &blank) {
  const std::int32_t talk = blank.GetTalkDuration();
  if (talk < 1) {
    lblTalkInfo_->SetCaption("");
    lblTalkDate_->SetCaption("");
    return;
  }
  lblTalkInfo_->SetCaption(std::string("  Разговор "_cp) + MinutesSecondsText(talk));
  lblTalkDate_->SetCaption(rtl::FormatDateTime("dd.mm.yyyy hh:nn", blank.GetTalkTime()));
}

namespace {

// A label squeezed to 2 pixels or less counts as hidden, which spares the caller the estimate
// behind its text.
bool ShowsText(const toolkit::tLabel &label) { return label.Visible() && label.Width() > 2 && label.Height() > 2; }

}  // namespace

void TfmCustomMTF5::ShowOrderCost(blank::tCustomMTF5 &blank) {
  if (!ShowsText(*lblOrderPayment_) || blank.GetSideBNumber().empty()) return;
  Currency sideB;
  Currency total;
  blank.EstimateCost(blank.GetZakDur(), sideB, total);
  const auto text = [](Currency value) { return value < Currency() ? std::string("???") : MoneyText(value); };
  const std::string currency = sideB >= Currency() || total >= Currency() ? blank.GetCurrencyName() : std::string();
  const std::string prefix(" Стоим.заказа: "_cp);
  if (sideB != total)
    lblOrderPayment_->SetCaption(prefix + rtl::Format("%s/%s (%s). ", {text(sideB), text(total), currency}));
  else
    lblOrderPayment_->SetCaption(prefix + rtl::Format("%s (%s). ", {text(sideB), currency}));
}

void TfmCustomMTF5::ShowMaxDuration(blank::tCustomMTF5 &blank) {
  if (!ShowsText(*lblMaxDuration_) || blank.GetSideBNumber().empty()) return;
  std::int32_t seconds = blank.GetMaxDuration(nullptr);
  lblMaxDuration_->SetColour(lblOrderPayment_->Colour());
  // No time left is shown as a warning, white on red, and a negative answer is displayed as zero.
  if (seconds < 1) {
    lblMaxDuration_->SetColour(toolkit::kRed);
    SetFontColour(*lblMaxDuration_, toolkit::kWhite);
    seconds = 0;
  }
  const std::string prefix(" Макс.длит.: "_cp);
  // The comparison is strict, so 2147483645 and the two larger values an int32 can hold are all
  // shown as unlimited.
  lblMaxDuration_->SetCaption(prefix +
                              (seconds < kUnlimitedDuration ? MinutesSecondsText(seconds) : std::string("неогр."_cp)));
}

// --- Information panel

void TfmCustomMTF5::ShowTariffChange(std::string_view infoText) {
  ShowInfoPanel(infoText);
  ShowPayment();
}

void TfmCustomMTF5::ShowInfoPanel(std::string_view text) {
  // Stored even when the drawing is skipped below, because CommitEdits takes the text from here.
  infoPanelText_ = rtl::Trim(text);
  std::string html = InfoPanelHtml(infoPanelText_);
  // An image of 200 by 100 gives a picture of 210 by 115, which is also the right and bottom edge
  // handed to the drawing library.
  const int right = imgAdditionalInfo_->Width() + kPanelExtraWidth;
  const int bottom = imgAdditionalInfo_->Height() + kPanelExtraHeight;
  const auto draw = support::DrawHtmlEntry();
  // Binding a blank clears the fields and fills them again, and every refresh shows the panel: the
  // page is laid out only when it, the picture's size or the library differs from what the picture
  // shows, for the layout was most of the time a window took to show a blank.
  if (html == drawnPanel_.html && right == drawnPanel_.right && bottom == drawnPanel_.bottom &&
      draw == drawnPanel_.draw)
    return;
  // The page text is moved out of html here, so the drawing below must read it from drawnPanel_.
  // The entry point is remembered too: if the library becomes available later, the error text is
  // replaced by the page.
  drawnPanel_ = {std::move(html), right, bottom, draw};
  imgAdditionalInfo_->SetPictureSize(right, bottom);
  const auto dc = imgAdditionalInfo_->DeviceContext();
  const std::string &page = drawnPanel_.html;
  if (draw != nullptr) {
    draw(page.c_str(), Handle(), dc, kPanelOverhangLeft, kPanelOverhangTop, right, bottom);
  } else {
    // The overhangs are negative, so subtracting them widens the area: it runs from -3 to 213 for
    // a right edge of 210.
    const os::tRect area{kPanelOverhangLeft, kPanelOverhangTop, right - kPanelOverhangLeft, bottom - kPanelOverhangTop};
    os::DcTextOut(dc, {area.left, area.top}, "Error:htmDraw.dll do not found!!!", imgAdditionalInfo_->Font().spec,
                  toolkit::kBlack, area);
  }
}

// --- Lists, focus and operations

void TfmCustomMTF5::SetServicesText(std::string_view list) {
  // The list goes into the blank and not straight into lbxServices_, which RefreshFields fills
  // from the blank and would overwrite.
  if (auto *blank = OrderBlank()) {
    blank->SetServices(list);
    blank->UpdateWindow();
  }
}

void TfmCustomMTF5::SetNotesText(std::string_view list) {
  if (auto *blank = OrderBlank()) {
    blank->SetServNotes(list);
    blank->UpdateWindow();
  }
}

// Each field is asked whether it can take the focus before it is given, and an unknown kind does
// nothing.
void TfmCustomMTF5::FocusField(std::int32_t kind) {
  switch (kind) {
    case 1:
      if (edLocPhones_->CanFocus()) edLocPhones_->SetFocus();
      break;
    case 2:
      if (edDestPhones_->CanFocus()) edDestPhones_->SetFocus();
      break;
    case 3:
      // UpdateEnabledState may have disabled the duration, for instance while there is no side B
      // number. The focus then goes on to the next control in tab order, so the operator is not
      // left where he was.
      if (meZakDur_->CanFocus()) {
        meZakDur_->SetFocus();
      } else if (auto *next = FindNextControl(meZakDur_, true, true)) {
        next->SetFocus();
      }
      break;
    default:
      break;
  }
}

void TfmCustomMTF5::DuplicateBlank() {
  auto *blank = CurrentBlank();
  if (blank == nullptr || blank->ReadOnlyView()) return;
  // Commits first, so that the duplicate is made from what the operator has just typed. Read-only
  // views have been turned away before this point.
  CommitEdits();
  DuplicateBlankAsking(*blank);
}

void TfmCustomMTF5::Print() {
  auto *blank = CurrentBlank();
  if (blank == nullptr) return;
  // A blank without a host handle is printed as it is stored, without taking anything over from
  // the controls.
  if (blank->HostHandle() != 0) CommitEdits();
  blank->PrintBlank();
}

}  // namespace pp::windows
