// My Favorites: the stored list, the popup that edits it and the tab that shows it.

#include "app/favorites/favorites.h"

#include <gmock/gmock.h>

#include "app/dialogs/setting_changes.h"
#include "app/form_rows/pages.h"
#include "tests/host/app/setup_rig.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/firmware.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Favorites : public SetupTest {
 protected:
  static constexpr size_t kDefaultCount = 16;

  // Gives the rows that the list in memory yields, in order. Records that lead to no row are
  // absent here, so this can be shorter than the list itself.
  static std::vector<std::string> Listed() {
    std::vector<RowControl> rows;
    BuildFavoriteRows(rows);
    std::vector<std::string> prompts;
    for (const RowControl& row : rows) prompts.push_back(sim::ToUtf8(row.Prompt()));
    return prompts;
  }

  // Reads what has been written to the store, which may lag behind Listed() until the setup saves.
  static std::vector<uint8_t> Stored(const char16_t* name) {
    return sim::VariableValue(name, kGuiVariableGuid);
  }

  // The stray bytes go behind the last record and make a length that is not a whole number of
  // records.
  static void Store(std::vector<MY_FAV_RECORD> records, size_t stray_bytes = 0) {
    sim::PutVariable(u"MyFav", kGuiVariableGuid,
                     ByteWriter().Bytes(BytesOf(records)).Zeros(stray_bytes).Take());
  }

  void EnterWithEmptyList() {
    // This flag says that the empty list is wanted. It has to be there before the setup starts, or
    // the default favorites would be filled in.
    sim::PutVariable(u"CheckFavDelAll", kGuiVariableGuid, {1}, 3);
    Enter();
    Press(SCAN_F3);
  }

  // The right end of an item holds the spot that adds it or takes it out again, so a second click
  // undoes the first.
  void ClickRightEnd(const std::string& text) {
    const gfx::IRect box = Find(text)->widget()->ContentView()->GetScreenRect();
    rig().Click(box.right - 8, box.top + 12);
  }
};

// The first two statements of the Boot form, and its third.
constexpr MY_FAV_RECORD kBootConfiguration = {0, 0, kFormBoot};
// A record names a question by the position of its statement, counted from 0, and by its form.
constexpr MY_FAV_RECORD kCsm = {1, 0, kFormBoot};
constexpr MY_FAV_RECORD kBootDelay = {2, 0, kFormBoot};

TEST_F(Favorites, ByKeyboardAQuestionIsAddedOnceEditedOnTheTabAndSaved) {
  EnterWithEmptyList();
  EXPECT_THAT(Listed(), IsEmpty());
  Press(SCAN_LEFT);
  for (int tab = 0; tab < 4; ++tab) Press(SCAN_DOWN);
  // Opening the tab shows its tree with the branches closed. Right opens the branch under the
  // focus and Left closes it.
  Type(u"\r");
  EXPECT_FALSE(Shows("Setup Mode"));
  Press(SCAN_RIGHT);
  EXPECT_TRUE(Shows("Setup Mode"));
  Press(SCAN_LEFT);
  Press(SCAN_DOWN);
  Press(SCAN_DOWN);
  EXPECT_TRUE(Shows(sim::ToUtf8(FindFavoriteRow(kBootDelay)->Help())));
  // The second Enter neither adds the question twice nor removes it.
  Type(u"\r\r");
  EXPECT_THAT(Listed(), ElementsAre("Boot Delay (s)"));
  // Adding a favorite takes back the flag that the list was emptied on purpose.
  EXPECT_THAT(Stored(u"CheckFavDelAll"), ElementsAre(0));
  EXPECT_TRUE(rig().MatchesFullRepaint());

  Press(SCAN_ESC);
  EXPECT_EQ(Focused(), "System Language");
  OpenTab("My Favorites");
  Fill("Boot Delay (s)", u"9");
  // The edited list is still only in memory; F10 stores it together with the settings.
  EXPECT_THAT(Stored(u"MyFav"), IsEmpty());
  Press(SCAN_F10);
  EXPECT_TRUE(Shows("Boot Delay (s) [3]->[9]"));
  Type(u"\r");
  // One record takes six bytes, with the form's number last and its low byte first.
  EXPECT_THAT(Stored(u"MyFav"), ElementsAre(2, 0, 0, 0, kFormBoot & 0xFF, kFormBoot >> 8));
}

TEST_F(Favorites, ByPointerItemsAreAddedRemovedAndOpened) {
  EnterWithEmptyList();
  Click("Advanced");
  Click("expand all");
  ClickRightEnd("SATA Mode");
  ClickRightEnd("Virtualization");
  Click("collapse all");
  EXPECT_FALSE(Shows("Active Cores"));
  // Virtualization was added above, so this click removes it and leaves SATA Mode alone.
  ClickRightEnd("Virtualization");
  EXPECT_THAT(Listed(), ElementsAre("SATA Mode"));

  const gfx::IRect item = Find("SATA Mode")->view()->GetScreenRect();
  // A double click on the item leaves the popup and goes to the page that holds the question.
  rig().DoubleClick(item.left + 20, item.top + 10);
  EXPECT_TRUE(Shows("Advanced\\SATA Configuration"));
  EXPECT_EQ(Focused(), "SATA Mode");
}

TEST_F(Favorites, DeleteMovesOnAndTheTabUnderneathFollows) {
  Store({kBootConfiguration, kCsm, kBootDelay});
  Enter();
  OpenTab("My Favorites");
  Press(SCAN_F3);
  Click("Compatibility Support Module");
  // The first key removes the clicked middle entry and moves on to the one after it, which the
  // second key removes. Only the first of the three is left.
  Press(SCAN_DELETE);
  Press(SCAN_DELETE);
  EXPECT_THAT(Listed(), ElementsAre("Boot Configuration"));
  Click("Exit (ESC)");
  EXPECT_FALSE(Shows("Boot Delay"));
  EXPECT_EQ(Focused(), "Boot Configuration");

  // Without the flag, an empty list would come back as the default one.
  Press(SCAN_F3);
  Click("Boot Configuration");
  Press(SCAN_DELETE);
  // The flag is stored at once, with no save in between.
  EXPECT_THAT(Stored(u"CheckFavDelAll"), ElementsAre(1));
  Press(SCAN_ESC);
  EXPECT_FALSE(Shows("Setup Tree Map"));
}

TEST_F(Favorites, F4JumpsToTheQuestion) {
  Enter();
  Press(SCAN_F3);
  Click("Setup Mode");
  Press(SCAN_F4);
  EXPECT_TRUE(Shows("Boot\\Boot Configuration"));
  EXPECT_EQ(Focused(), "Setup Mode");
}

TEST_F(Favorites, TheDefaultsComeOnceAndCanBeDeletedAndRecovered) {
  // Leaves the popup, ends the setup without saving and starts it again, which shows what outlives
  // a discarded session.
  const auto visit_again = [this] {
    Press(SCAN_ESC);
    OpenTab("Exit");
    Activate("Discard Changes & Exit");
    Activate("Ok");
    Enter();
    Press(SCAN_F3);
  };
  Enter();
  Press(SCAN_F3);
  // The second start must find the sixteen defaults there and not add them again.
  visit_again();
  EXPECT_THAT(Listed(), SizeIs(kDefaultCount));
  Click("Delete All");
  EXPECT_FALSE(Shows("Overclock Tuner"));
  visit_again();
  EXPECT_THAT(Listed(), IsEmpty());
  Click("Recover Default");
  // Recovering twice must not double the entries either.
  Click("Recover Default");
  EXPECT_THAT(Listed(), SizeIs(kDefaultCount));
  EXPECT_TRUE(Shows("Overclock Tuner"));
  EXPECT_THAT(Stored(u"CheckFavDelAll"), ElementsAre(0));
}

TEST_F(Favorites, RecordsThatNameNothingGiveNoRowAndGoWithDeleteAll) {
  constexpr MY_FAV_RECORD kBootOrderList = {5, 0, kFormBoot};
  AddBootOption(1, u"Disk");
  // In turn: an unknown form, a good record, a statement past the end, a second field that matches
  // nothing, a repeat of the good one, and a list that is not a single question. Only the good
  // record gives a row.
  Store({{0, 0, 1234}, kCsm, {999, 0, kFormBoot}, {2, 7, kFormBoot}, kCsm, kBootOrderList}, 5);
  Enter();
  EXPECT_THAT(Listed(), ElementsAre("Compatibility Support Module"));
  SaveMyFavorites();
  // Of the six records only the repeat is dropped, along with the stray bytes. Those that give no
  // row are kept until everything is deleted.
  EXPECT_THAT(Stored(u"MyFav"), SizeIs(5 * sizeof(MY_FAV_RECORD)));
  DeleteAllFavorites();
  SaveMyFavorites();
  EXPECT_THAT(Stored(u"MyFav"), IsEmpty());
}

TEST_F(Favorites, TheTreeEndsAtCirclesAndAtFormsThatNeedTheirLink) {
  EnterWithEmptyList();
  // Turns the first control of the sub-form into a link back to the Boot form, so that following
  // the links would never end.
  FORM_CONTROL& circle = *FindPageByFormId(kFormBootConfiguration)->controls.front();
  circle.kind = FORM_CTL_PAGE_LINK;
  circle.destination_page = FindPageByFormId(kFormBoot)->number;
  Click("Boot");
  Click("expand all");
  const std::vector<std::string> texts = Texts();
  // The Boot form is not listed again beneath itself, so its question appears once.
  EXPECT_EQ(std::ranges::count(texts, "Boot Delay (s)"), 1);
  EXPECT_TRUE(Shows("Setup Mode"));
  EXPECT_EQ(Find("Delete Boot Option"), nullptr);
}

TEST_F(Favorites, ThePageButtonsScrollTheTree) {
  EnterWithEmptyList();
  Click("Advanced");
  Click("expand all");
  // The view is kept across both scrolls to compare its position. This holds only as long as the
  // tree is not rebuilt in between.
  const CView* first = Find("CPU Configuration")->view();
  // The first button scrolls down until this row is no longer below the top of the screen, and the
  // second brings it back.
  Type(u"\t\t\t\r");
  EXPECT_FALSE(first->GetScreenY() > 0);
  Type(u"\t\t\r");
  EXPECT_TRUE(first->GetScreenY() > 0);
}

}  // namespace
