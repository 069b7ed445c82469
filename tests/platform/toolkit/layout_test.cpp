// Forms built from layout descriptions: a base description, a derived one that lists only what it
// adds or changes, and the errors a description can hold.
#include "platform/toolkit/layout.h"

#include "platform/rtl/cp1251.h"
#include "platform/toolkit/edit.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/list_box.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "sample_layouts.h"
#include "toolkit_fixture.h"

namespace pp::toolkit::testing {
namespace {

using namespace pp::literals;

using Layouts = ToolkitTest;

TEST_F(Layouts, DerivedDescriptionChangesAndAddsOnTopOfItsBase) {
  ASSERT_FALSE(FindSampleLayout("TfmSample").empty());
  ApplyLayout(*form_, FindSampleLayout("TfmSample"));
  ApplyLayout(*form_, FindSampleLayout("TfmSampleDerived"));

  EXPECT_EQ(form_->Caption(), "Дублирование"_cp);
  EXPECT_EQ(form_->ClientWidth(), 393);
  EXPECT_EQ(form_->ClientHeight(), 200);  // changed by the derived description
  EXPECT_EQ(form_->Colour(), 0xFFFFE0u);
  EXPECT_TRUE(form_->KeyPreview());
  EXPECT_TRUE(form_->Font().spec.bold);

  auto *panel = dynamic_cast<tPanel *>(form_->FindComponent("MainPanel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Height(), 196);
  EXPECT_EQ(panel->Width(), 389);  // kept from the base
  EXPECT_EQ(panel->Colour(), form_->Colour());
  EXPECT_EQ(panel->BevelInner(), tBevel::kLowered);

  auto *list = dynamic_cast<tListBox *>(form_->FindComponent("lbDuplicateAction"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Parent(), panel);
  EXPECT_EQ(list->Items(), (std::vector<std::string>{std::string("Отложить"_cp), std::string("Архивировать"_cp),
                                                     std::string("Аннулировать"_cp)}));
  EXPECT_EQ(list->Style(), tListStyle::kOwnerDrawFixed);
  auto *label = dynamic_cast<tLabel *>(form_->FindComponent("lMsg"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "После дублирования, текущий бланк ..."_cp);
  EXPECT_EQ(label->FocusControl(), list);  // named before it was described

  auto *note = dynamic_cast<tEdit *>(form_->FindComponent("edNote"));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Parent(), panel);
  EXPECT_EQ(note->Text(), "IT'S HERE");

  auto *menu = dynamic_cast<tPopupMenu *>(form_->FindComponent("BlankMenu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(form_->PopupMenu(), menu);
  EXPECT_FALSE(menu->AutoHotkeys());
  ASSERT_EQ(menu->Items().size(), 2u);
  EXPECT_EQ(menu->Items()[0]->ShortCutKey(), ShortCut(os::kVkInsert, 0));
  EXPECT_FALSE(menu->Items()[0]->Enabled());
  EXPECT_TRUE(menu->Items()[1]->IsSeparator());
}

TEST_F(Layouts, ErrorsNameTheirLine) {
  struct tCase {
    std::string_view description;
    std::string_view message;
  };
  const tCase cases[] = {
      {"object f: TForm\n  object x: TNoSuchClass\n  end\nend", "line 2: unknown class TNoSuchClass"},
      {"object f: TForm\n  inherited missing: TPanel\n  end\nend", "line 2: inherited missing does not exist"},
      {"object f: TForm\n  Width = 'wide'\nend", "line 2: Width = wide is refused by fmTest"},
      {"object f: TForm\n  Caption = 'open\nend", "line 2: a text without its closing quote"},
      {"object f: TForm\n  Width = 5\n", "line 3: end expected"},
      {"object f: TForm\n  object l: TLabel\n    FocusControl = nowhere\n  end\nend",
       "line 3: FocusControl = nowhere is refused"},
      {"object f: TForm\n  object a: TEdit\n  end\n  object a: TEdit\n  end\nend", "line 4: a exists already"},
  };
  for (const auto &c : cases) {
    tForm form(nullptr, "fmTest");
    try {
      ApplyLayout(form, c.description);
      ADD_FAILURE() << "no error for: " << c.description;
    } catch (const tLayoutError &error) {
      EXPECT_EQ(std::string_view(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace pp::toolkit::testing
