// Forms built from layout descriptions: a base description, a derived one that lists only what it
// adds or changes, and the errors a description can hold.
#include "platform/toolkit/layout.h"

#include <typeinfo>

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

// A description and the error applying it must raise.
struct tErrorCase {
  std::string_view description;
  std::string_view message;
};

void ExpectLayoutError(tForm &form, const tErrorCase &c) {
  try {
    ApplyLayout(form, c.description);
    ADD_FAILURE() << "no error for: " << c.description;
  } catch (const tLayoutError &error) {
    EXPECT_EQ(std::string_view(error.what()), c.message);
  }
}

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
  const tErrorCase cases[] = {
      {"object f: TForm\n  object x: TNoSuchClass\n  end\nend", "line 2: unknown class TNoSuchClass"},
      {"object f: TForm\n  inherited missing: TPanel\n  end\nend", "line 2: inherited missing does not exist"},
      {"object f: TForm\n  Width = 'wide'\nend", "line 2: Width = wide is refused by fmTest"},
      {"object f: TForm\n  Caption = 'open\nend", "line 2: a text without its closing quote"},
      {"object f: TForm\n  Width = 5\n", "line 3: end expected"},
      {"object f: TForm\n  object l: TLabel\n    FocusControl = nowhere\n  end\nend",
       "line 3: FocusControl = nowhere is refused"},
      {"object f: TForm\n  object a: TEdit\n  end\n  object a: TEdit\n  end\nend", "line 4: a exists already"},
  };
  // A description is parsed once and kept: the second form must fail the same way as the first.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const auto &c : cases) {
      tForm form(nullptr, "fmTest");
      ExpectLayoutError(form, c);
    }
  }
}

// What stands before an error is applied, every time the description is applied: the form's own
// properties, a component and its properties, and a reference resolved only at the end is not.
TEST_F(Layouts, WhatComesBeforeAnErrorStaysAppliedEachTime) {
  const tErrorCase cases[] = {
      {"object f: TForm\n  Width = 321\n  object e: TEdit\n    Text = 'kept'\n    Caption = 'open\n  end\nend",
       "line 5: a text without its closing quote"},
      {"object f: TForm\n  Width = 321\n  object e: TEdit\n    Text = 'kept'\n  end\n  Height = )\nend",
       "line 6: a value expected"},
      {"object f: TForm\n  Width = 321\n  object e: TEdit\n    Text = 'kept'\n  end\n  object x: TNoSuchClass\n"
       "  end\nend",
       "line 6: unknown class TNoSuchClass"},
      {"object f: TForm\n  Width = 321\n  object e: TEdit\n    Text = 'kept'\n  end\nend\nobject g: TForm\nend",
       "line 7: text after the form's last end"},
  };
  for (const auto &c : cases) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      tForm form(nullptr, "fmTest");
      ExpectLayoutError(form, c);
      EXPECT_EQ(form.Width(), 321) << c.message;
      auto *edit = dynamic_cast<tEdit *>(form.FindComponent("e"));
      ASSERT_NE(edit, nullptr) << c.message;
      EXPECT_EQ(edit->Text(), "kept");
    }
  }
}

// Applying a kept description to a second form builds the same form as the first did.
TEST_F(Layouts, ASecondFormFromTheSameDescriptionsIsTheSame) {
  tForm second(nullptr, "fmTest");
  for (tForm *form : {form_.get(), &second}) {
    ApplyLayout(*form, FindSampleLayout("TfmSample"));
    ApplyLayout(*form, FindSampleLayout("TfmSampleDerived"));
  }
  EXPECT_EQ(second.Name(), form_->Name());
  EXPECT_EQ(second.ClientHeight(), form_->ClientHeight());
  ASSERT_EQ(second.Components().size(), form_->Components().size());
  for (std::size_t i = 0; i < form_->Components().size(); ++i) {
    const auto &mine = *form_->Components()[i];
    const auto &theirs = *second.Components()[i];
    EXPECT_EQ(theirs.Name(), mine.Name());
    EXPECT_EQ(typeid(theirs), typeid(mine));
  }
  auto *label = dynamic_cast<tLabel *>(second.FindComponent("lMsg"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->FocusControl(), second.FindComponent("lbDuplicateAction"));
  EXPECT_EQ(second.PopupMenu(), second.FindComponent("BlankMenu"));
}

}  // namespace
}  // namespace pp::toolkit::testing
