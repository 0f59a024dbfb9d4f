// The two pages with the sample backups, driven by events under a real display.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "domain/kind_table.h"
#include "app/face_layout.h"
#include "app/user_settings.h"
#include "domain/domain_ib.h"
#include "domain/kind_obj.h"
#include "domain/task_thread.h"
#include "gui_test.h"
#include "pages_fixture.h"
#include "support/backup_builder.h"
#include "support/device_schemas.h"
#include "support/manifest_db_writer.h"
#include "support/media_writer.h"
#include "support/sample_backup.h"
#include "window/content/formats_dialog.h"
#include "window/content/kind_columns.h"
#include "domain/export_conversation.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_pdf_item_grid_cell_renderer.h"
#include "window/content/nv_check_table.h"
#include "window/content/nv_photo_grid_table.h"
#include "window/content/nv_recovery_kind_window.h"
#include "window/content/nv_recovery_list_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_bitmap_button.h"
#include "window/control/nv_progress_bar.h"
#include "window/main_frame_idevice_backup.h"
#include "window/title_window.h"

namespace {

// Click sends the button event straight to the page, so the disabled state of Next does not stop
// it. The page's own handler has to notice that no row is chosen, stay on the list and start no
// task, which the empty watcher shows.
TEST_F(PagesTest, ListShowsTheBackupsAndNextNeedsASelection)
{
    // An ASSERT, because the rows and devices indexed below must exist before they are read.
    ASSERT_EQ(list->Grid()->GetNumberRows(), 4);
    EXPECT_EQ(list->Devices()[kPhoneRow]->deviceName, wxString::FromUTF8("Anna’s iPhone"));
    EXPECT_EQ(list->Grid()->GetCellValue(kPhoneRow, 1), "2025-12-16 08:00:00");
    EXPECT_EQ(list->Grid()->GetCellValue(2, 2), "DMPHK2ABCD12");
    EXPECT_FALSE(list->NextButton()->IsEnabled()) << "no backup chosen yet";
    Click(NvRecoveryListWindow::ID_SCAN, list);
    Yield();
    EXPECT_TRUE(list->IsShown());
    EXPECT_FALSE(kind->IsShown());
    EXPECT_TRUE(watcher->ids.empty());
    Yield(); // later idle events never add the rows again
    EXPECT_EQ(list->Grid()->GetNumberRows(), 4);
}

// The list is driven by keys: Down and Up move the chosen row (highlighted,
// Next enabled), End and Home go to the ends, Enter opens the backup.
TEST_F(PagesTest, KeysChooseABackupAndEnterOpensIt)
{
    // Hands the key to the page as wxEVT_CHAR_HOOK, the event in which wxWidgets offers a key to
    // windows before the focused control handles it. The test then depends on the page's handler
    // and not on how the display delivers keys.
    auto press = [this](int key) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        list->ProcessWindowEvent(event);
    };
    list->Grid()->SetFocus();
    press(WXK_RETURN);
    EXPECT_TRUE(list->IsShown()) << "nothing chosen yet";
    press(WXK_DOWN);
    EXPECT_EQ(list->Grid()->GetSelectedRowList().front(), 0);
    press(WXK_END);
    EXPECT_EQ(list->Grid()->GetSelectedRowList().front(), 3);
    // Home goes to row 0, so one Down after it lands on row 1, which is kPhoneRow. Coming from row
    // 3, Down alone could not show that Home had worked.
    press(WXK_HOME);
    press(WXK_DOWN);
    EXPECT_EQ(list->Grid()->GetSelectedRowList().front(), kPhoneRow);
    EXPECT_TRUE(list->Grid()->IsInSelection(kPhoneRow, 0)) << "the row is highlighted";
    EXPECT_TRUE(list->NextButton()->IsEnabled());
    press(WXK_TAB);
    Yield(2);
    EXPECT_TRUE(wxDynamicCast(wxWindow::FindFocus(), NvBitmapButton) != nullptr) << "Tab leaves the list";
    // Enter is meant for the list, so the focus that Tab moved to a button is given back to the
    // grid first.
    list->Grid()->SetFocus();
    Yield(2);
    press(WXK_RETURN);
    Yield();
    EXPECT_FALSE(list->IsShown());
    EXPECT_TRUE(kind->IsShown());
    // Enter has started a scan. It gets time to report its categories before TearDown closes the
    // frame.
    WaitForEvents(kKindCount);
}

// Follows one scan from the click to its last result. Choose selects the row and sends the Next
// event, the page changes at once, and then one thread event for each category reaches the
// watcher, which notes the gauge, the caption and the state of Back after the page has handled it.
TEST_F(PagesTest, ChoosingABackupScansItAndCountsArrive)
{
    ASSERT_EQ(list->Grid()->GetNumberRows(), 4);
    Choose(kPhoneRow);
    EXPECT_EQ(list->Grid()->GetSelectedRowList(), std::vector<int>({kPhoneRow, kPhoneRow})); // row, then its block
    // No event loop has run since the click, so the checks up to the caption see what the click
    // itself left, before the first result is handled.
    EXPECT_FALSE(list->IsShown());
    EXPECT_TRUE(kind->IsShown());
    EXPECT_FALSE(kind->BackButton()->IsEnabled());
    EXPECT_EQ(kind->Gauge()->GetCaption(), wxString::FromUTF8("Reading Call History…"));
    WaitForEvents(kKindCount);
    EXPECT_EQ(kind->Gauge()->GetCaption(), "12 categories read") << "nothing more to read";
    // The event ids are category codes in the order in which the categories are read, which is not
    // their numeric order. The whole list is compared, so a category that is missing, repeated or
    // moved fails here.
    ASSERT_EQ(watcher->ids, std::vector<int>({0, 3, 4, 5, 6, 1, 2, 10, 11, 7, 8, 9}));
    // The gauge is the share of the 12 categories read, rounded down: after one 100 / 12 gives 8,
    // after two 200 / 12 gives 16, after seven 700 / 12 gives 58, and after the twelfth 100.
    EXPECT_EQ(watcher->gauge, std::vector<int>({8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100}));
    // Back is enabled in exactly one of the notes, and the next line shows that it is the last
    // one: it stays disabled until the whole backup is read.
    EXPECT_EQ(std::count(watcher->backEnabled.begin(), watcher->backEnabled.end(), true), 1);
    EXPECT_TRUE(watcher->backEnabled.back());
    EXPECT_EQ(Label(0), "Call History (30)");
    EXPECT_EQ(Label(4), "Safari (19)");
    EXPECT_EQ(Label(9), "Photos (6)");
    // The call history shows as soon as it arrives.
    EXPECT_EQ(kind->Kind(), 0);
    EXPECT_EQ(kind->ItemGrid()->GetNumberRows(), 30);
    EXPECT_EQ(kind->ItemGrid()->GetColLabelValue(1), "Phone Number");
    EXPECT_EQ(kind->ItemGrid()->GetColLabelValue(5), "Service");
    EXPECT_EQ(kind->ItemGrid()->GetCellValue(0, 5), "Phone");
    // Columns fit their texts at the font in use: no date is cut.
    wxClientDC dc(kind->ItemGrid()->GetGridWindow());
    // The texts have to be measured in the font the cells are drawn with, which need not be the
    // one a new device context starts with.
    dc.SetFont(kind->ItemGrid()->GetDefaultCellFont());
    // Column 0 is left out, since its cells hold a tick box beside the text and the text's width
    // alone would not tell whether it fits.
    for (int col = 1; col < 6; ++col)
        EXPECT_LT(dc.GetTextExtent(kind->ItemGrid()->GetCellValue(0, col)).x, kind->ItemGrid()->GetColSize(col))
            << col;
}

// The results of a scan stay with the device. Going back empties the category page, and choosing
// the same row again fills it from those results without a new task, so the counts return although
// no event arrives.
TEST_F(PagesTest, GoingBackAndChoosingTheSameBackupStartsNoScan)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    Yield();
    EXPECT_TRUE(list->IsShown());
    EXPECT_FALSE(kind->IsShown());
    // The label falls back to zero while the list is shown. This makes the (10) below a value that
    // was filled in again, not one left over from the first visit.
    EXPECT_EQ(Label(3), "Notes (0)");
    Choose(kPhoneRow);
    Yield();
    // The watcher never clears its notes, so an unchanged total after the second choice means that
    // no category was read again.
    EXPECT_EQ(watcher->ids.size(), std::size_t(kKindCount));
    EXPECT_EQ(Label(3), "Notes (10)");
    EXPECT_EQ(kind->Kind(), 0);
    EXPECT_EQ(kind->ItemGrid()->GetNumberRows(), 30);
    EXPECT_TRUE(kind->BackButton()->IsEnabled());
}

// The messages share the item grid with other categories but give it less width, to make room for
// the conversation beside it. Moving the grid cursor to a row is what shows that row's
// conversation.
TEST_F(PagesTest, MessagesNarrowTheGridAndShowTheConversation)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_MESSAGES);
    EXPECT_EQ(kind->ItemGrid()->GetSize().x, 280);
    EXPECT_TRUE(kind->MessageView()->IsShown());
    EXPECT_EQ(kind->ItemGrid()->GetNumberRows(), 6);
    kind->ItemGrid()->SetGridCursor(0, 1);
    Yield(2);
    const std::vector<MessageShow *> &bubbles = kind->MessageView()->Bubbles();
    ASSERT_EQ(bubbles.size(), 4u); // the chat's own four: the group's messages stay in the group
    // Sent bubbles start at 120 and received ones at 2, each side with its own text indent. The
    // height follows from the lines: with a lineHeight of 15, two lines give 10 + 2 * (15 + 6) =
    // 52.
    for (const MessageShow *bubble : bubbles) {
        EXPECT_EQ(bubble->topX, bubble->sent ? 120 : 2);
        EXPECT_EQ(bubble->textIndent, bubble->sent ? 10 : 22);
        EXPECT_EQ(bubble->middleHeight,
                  10 + static_cast<int>(bubble->lines.size()) * (bubble->lineHeight + 6));
    }
    const MessageShow *first = bubbles.front();
    // The cursor goes to another column of the same row. Comparing the pointer and not the text
    // tells a bubble that was kept from a new one with equal contents.
    kind->ItemGrid()->SetGridCursor(0, 0);
    Yield(2);
    EXPECT_EQ(kind->MessageView()->Bubbles().front(), first); // same row: not rebuilt
    // A click on a conversation's name shows it; only its tick box ticks it.
    ClickCell(kind->ItemGrid(), 1, 0, false);
    EXPECT_FALSE(Ticked(kind->ItemGrid(), 1, 0));
    ClickCell(kind->ItemGrid(), 1, 0);
    EXPECT_TRUE(Ticked(kind->ItemGrid(), 1, 0));
    SelectKind(KIND_NOTES);
    // Leaving the messages must give the shared grid its width from the layout file again, or the
    // notes would stay as narrow as the conversations.
    EXPECT_EQ(kind->ItemGrid()->GetSize().x, FaceLayout::Get("/face/kindwindow/grid").width);
    EXPECT_FALSE(kind->MessageView()->IsShown());
}

// A line of dots longer than a bubble (the modern sample's) is broken inside the bubble.
TEST_F(PagesTest, LongWordsBreakInsideTheirBubble)
{
    Choose(0);
    WaitForEvents(kKindCount);
    SelectKind(KIND_MESSAGES);
    int dotLines = 0;
    // Goes through every conversation, since the test does not say which of them holds the long
    // line.
    for (int row = 0; row < kind->ItemGrid()->GetNumberRows(); ++row) {
        kind->ItemGrid()->SetGridCursor(row, 1);
        for (int i = 0; i < 200 && kind->MessageView()->Bubbles().empty(); ++i)
            Yield(1); // the bubbles are laid out when painted
        for (const MessageShow *bubble : kind->MessageView()->Bubbles())
            for (const wxString &line : bubble->lines) {
                // The room for text is what the bubble's middle piece leaves after the indent on
                // one side and 8 pixels on the other: a piece 200 wide with an indent of 22 leaves
                // 200 - 22 - 8 = 170. Event lines have no such limit and are held to the view's
                // width.
                const int room = bubble->middlePiece->GetWidth() - bubble->textIndent - 8;
                EXPECT_LE(kind->MessageView()->GetTextExtent(line).x, bubble->event ? kind->MessageView()->GetClientSize().x : room) << line;
                // Contains gives a bool, so this counts the lines with a run of ten dots. The
                // check for at least two after the loop keeps the test from passing without ever
                // meeting the broken line.
                dotLines += line.Contains("..........");
            }
    }
    EXPECT_GE(dotLines, 2);
}

// In a group, each received bubble names who wrote it; the owner's do not.
TEST_F(PagesTest, GroupBubblesNameTheirSender)
{
    ShowConversation("Paris trip");
    for (int i = 0; i < 200 && kind->MessageView()->Bubbles().size() < 3; ++i)
        Yield(1); // the bubbles are laid out when painted
    ASSERT_GE(kind->MessageView()->Bubbles().size(), 3u);
    std::vector<wxString> firstLines;
    // The first line of a received bubble is its sender's name with a colon, while the owner's
    // bubble begins with the text itself. Looking at the first lines alone therefore shows both
    // cases.
    for (const MessageShow *bubble : kind->MessageView()->Bubbles())
        firstLines.push_back(bubble->lines[0]);
    // How many bubbles are laid out depends on the height of the view, so only the first three are
    // compared. The ASSERT above makes sure that resize cuts the list and does not fill it up with
    // empty strings.
    firstLines.resize(3); // the bubbles in view
    EXPECT_EQ(firstLines, std::vector<wxString>({"Who books the hotel?", wxString::FromUTF8("Chloé Martin:"),
                                                 "Anna Lindqvist:"}));
}

// In the modern sample's group: a reply quotes what it answers and a click
// on the quote goes there; reactions show as badges with who placed them on
// hover; an edit and a group event show as such.
TEST_F(PagesTest, RepliesQuoteReactionsShowAsBadgesAndEventsAsLines)
{
    ShowConversation("Paris trip");
    NvKindMessageWindow *view = kind->MessageView();
    // Polls for up to 200 rounds, because bubbles exist only once they are painted. It returns a
    // copy, which stays usable when a later scroll lays the bubbles out again, and an empty vector
    // when nothing matches, so that the comparison fails and prints the expected lines.
    auto lines = [view](const wxString &first) {
        // The lines of the laid-out bubble that has a line starting so.
        for (int i = 0; i < 200; ++i, Yield(1))
            for (const MessageShow *bubble : view->Bubbles())
                for (const wxString &line : bubble->lines)
                    if (line.StartsWith(first))
                        return std::vector<wxString>(bubble->lines.begin(), bubble->lines.end());
        return std::vector<wxString>();
    };
    // ShowMessage finds a message by its id and brings it into view. It must succeed first, since
    // the lambda only sees bubbles that are laid out.
    ASSERT_TRUE(view->ShowMessage("msg-19"));
    EXPECT_EQ(lines("You added"), std::vector<wxString>({"You added Mom"}));
    ASSERT_TRUE(view->ShowMessage("msg-15"));
    EXPECT_EQ(lines("Merci Chlo"),
              std::vector<wxString>({"Anna Lindqvist:", wxString::FromUTF8("\u21aa Moi 🙋‍♀️ — je m'en"), "occupe",
                                     wxString::FromUTF8("Merci Chloé !")}));
    EXPECT_EQ(lines("Dinner at 7?"), std::vector<wxString>({"Dinner at 7?", "Edited"}));
    // A click on the quote brings the answered message to the top.
    const MessageShow *reply = nullptr;
    for (const MessageShow *bubble : view->Bubbles())
        if (bubble->lines.size() > 1 && bubble->lines[1].StartsWith(wxString::FromUTF8("\u21aa")))
            reply = bubble;
    ASSERT_NE(reply, nullptr);
    int unitX = 0, unitY = 0;
    view->GetScrollPixelsPerUnit(&unitX, &unitY);
    // Bubbles are placed in the coordinates of the whole conversation, mouse events in those of
    // the window. One line step skips the sender's name and 2 pixels more land inside the quote.
    // With middleY 400, padding 5, line height 15 and spacing 6 that is 400 + 5 + 21 + 2 = 428,
    // and a view scrolled by 10 units of 21 makes it 218.
    const int quoteY = reply->middleY + reply->topPadding + reply->lineHeight + reply->lineSpacing + 2 -
                       view->GetViewStart().y * unitY;
    SendMouse(view, wxEVT_LEFT_UP, wxPoint(reply->middleX + 30, quoteY));
    Yield(5);
    const std::vector<wxString> answeredLines = {wxString::FromUTF8("Chloé Martin:"),
                                                 wxString::FromUTF8("Moi 🙋‍♀️ — je m'en"), "occupe",
                                                 wxString::FromUTF8("🎉")};
    EXPECT_EQ(lines("Moi"), answeredLines);
    // MessageAt turns a height in the conversation into a message's index, here 1, the second
    // message. The point lies one line below the upper edge of the view, so the answered message
    // need not begin exactly at that edge.
    EXPECT_EQ(view->MessageAt((view->GetViewStart().y + 1) * unitY), 1) << "the answered message at the top";
    // Who placed a reaction shows over its badge.
    const MessageShow *answered = nullptr;
    // The click has scrolled the view, so the bubble is looked up among those laid out now. It is
    // known by its full set of lines, the badge included.
    for (const MessageShow *bubble : view->Bubbles())
        if (std::vector<wxString>(bubble->lines.begin(), bubble->lines.end()) == answeredLines)
            answered = bubble;
    ASSERT_NE(answered, nullptr);
    // The badge is the fourth line, after the sender and two lines of text, so three line steps
    // lead to it. The scroll offset is taken off as for the quote.
    const int badgeY = answered->middleY + answered->topPadding + 3 * (answered->lineHeight + answered->lineSpacing) +
                       2 - view->GetViewStart().y * unitY;
    SendMouse(view, wxEVT_MOTION, wxPoint(answered->middleX + 30, badgeY));
    EXPECT_EQ(view->GetToolTipText(), wxString::FromUTF8("You: 🎉"));
}

// Rows deleted from a database that its file still holds come back grey and
// say so: a message in its conversation, a call in the grid.
// A message deleted on the phone says when, on one line; a group's event
// line breaks only where the column ends.
TEST_F(PagesTest, DeletionDatesAndEventsKeepTheirLines)
{
    ShowConversation("Anna Lindqvist");
    NvKindMessageWindow *view = kind->MessageView();
    bool deleted = false, event = false;
    // Walks through two conversations in one loop, 100 positions each, and stops as soon as both
    // kinds of line have been seen. The first half shows the chat with Anna Lindqvist, the second
    // the group.
    for (int y = 0; y < 40000 && !(deleted && event); y += 200) {
        if (y == 20000)
            kind->ItemGrid()->SetGridCursor(1, 1); // Paris trip
        // The remainder starts the second conversation from the top again. Dividing by 19 turns
        // the step of 200 into 10 or 11 scroll units: 200 gives 10, 400 gives 21, 600 gives 31.
        view->Scroll(0, y % 20000 / 19);
        Yield(2);
        for (const MessageShow *bubble : view->Bubbles())
            for (std::size_t i = 0; i < bubble->lines.size(); ++i) {
                // The role and the beginning "Deleted 20" pick the lines with a date and leave out
                // "Deleted, recovered", which has none.
                if (bubble->roles[i] == static_cast<int>(LineRole::Deleted) && bubble->lines[i].StartsWith("Deleted 20")) {
                    // Only the length is compared, since the date itself may differ: the word, a
                    // space and a date with its time make 27 characters. A shorter line would mean
                    // that the date was broken onto the next one.
                    EXPECT_EQ(bubble->lines[i].length(), wxString("Deleted 2025-12-01 00:39:11").length()) << bubble->lines[i];
                    deleted = true;
                }
                if (bubble->event && bubble->lines[i].Contains("named the conversation")) {
                    EXPECT_EQ(bubble->lines.size(), 1u) << bubble->lines[i];
                    event = true;
                }
            }
    }
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(event);
}

// WhatsApp beside Messages: its entry counts its chats, and a group shows in
// the same conversation view, each received message under its sender.
TEST_F(PagesTest, WhatsAppChatsShowInTheConversationView)
{
    // The same helper as for the messages, with another category code: it looks the name up in the
    // item grid, so both categories must list their conversations there by name.
    ShowConversation("Stockholm trip", KIND_WHATSAPP);
    EXPECT_EQ(Label(KIND_WHATSAPP), "WhatsApp (2)");
    NvKindMessageWindow *view = kind->MessageView();
    EXPECT_TRUE(view->IsShown());
    std::vector<wxString> firstLines;
    // The list is built anew in each round, because the bubbles can change whenever the event loop
    // runs. Without the clear, the same bubble would be counted again and the loop could end with
    // fewer than three different ones.
    for (int i = 0; i < 200 && firstLines.size() < 3; ++i, Yield(1)) {
        firstLines.clear();
        // Joins the first two lines of a bubble, so that one comparison covers both the sender and
        // the start of the text.
        for (const MessageShow *bubble : view->Bubbles())
            if (!bubble->lines.empty())
                firstLines.push_back(bubble->lines[0] + (bubble->lines.size() > 1 ? " | " + bubble->lines[1] : ""));
    }
    ASSERT_GE(firstLines.size(), 3u);
    EXPECT_EQ(firstLines[0], wxString::FromUTF8("Björn Åberg: | Tickets are booked 🎉"));
    EXPECT_TRUE(firstLines[1].StartsWith(wxString::FromUTF8("Anna Lindqvist: | The view from"))) << firstLines[1];
    // Sam's sticker (WebP) shows inline as the picture does.
    ASSERT_TRUE(view->ShowMessage("S7"));
    const MessageShow *sticker = nullptr;
    // ShowMessage only moves the view. The sticker's bubble appears with a later paint, so the
    // search is repeated with a turn of the event loop between rounds.
    for (int i = 0; i < 200 && sticker == nullptr; ++i, Yield(1))
        for (const MessageShow *bubble : view->Bubbles())
            if (!bubble->lines.empty() && bubble->lines[0] == "~Sam:")
                sticker = bubble;
    ASSERT_NE(sticker, nullptr);
    ASSERT_EQ(sticker->pictures.size(), 1u);
    // Decoded, not the placeholder: a disc on a transparent ground.
    const wxImage shown = sticker->pictures[0].ConvertToImage();
    ASSERT_TRUE(shown.HasAlpha());
    // The corner must be fully transparent and the centre fully opaque. Together they show that
    // the transparency of the sticker survived the decoding and the scaling.
    EXPECT_EQ(shown.GetAlpha(0, 0), 0);
    EXPECT_EQ(shown.GetAlpha(shown.GetWidth() / 2, shown.GetHeight() / 2), 255);
    // A film shows its first frame.
    ASSERT_TRUE(view->ShowMessage("S14"));
    const MessageShow *film = nullptr;
    for (int i = 0; i < 200 && film == nullptr; ++i, Yield(1))
        for (const MessageShow *bubble : view->Bubbles())
            if (bubble->lines.size() > 1 && bubble->lines[1] == "Leaving the harbour")
                film = bubble;
    ASSERT_NE(film, nullptr);
    ASSERT_EQ(film->pictures.size(), 1u);
    EXPECT_EQ(film->pictures[0].GetSize(), wxSize(100, 75)) << "the frame, not the placeholder";
}

// A backup whose WhatsApp keeps its chats in WhatsApp's own backup says so
// beside the category.
TEST_F(PagesTest, WhatsAppWithoutItsChatsSaysWhereTheyAre)
{
    // Goes through three backups in one window, so the note beside the category has to follow the
    // backup that is shown and must not stay from the one before.
    Choose(2);
    WaitForEvents(kKindCount);
    EXPECT_EQ(Label(KIND_WHATSAPP), "WhatsApp (chats not in this backup)");
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    Choose(0);
    // The watcher keeps counting through the whole test. The second scan is therefore complete at
    // twice the number of categories, and the third at three times.
    WaitForEvents(2 * kKindCount);
    EXPECT_EQ(Label(KIND_WHATSAPP), "WhatsApp (2)");
    // A phone without WhatsApp has nothing to say of it (its Manifest.mbdb looks files up by path alone).
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    Choose(kPhoneRow);
    WaitForEvents(3 * kKindCount);
    EXPECT_EQ(Label(KIND_WHATSAPP), "WhatsApp (0)");
}

// A voice note plays from its line, with its length; a shared place opens
// OpenStreetMap at it.
TEST_F(PagesTest, AWhatsAppVoiceNoteAndPlaceHaveLinesOfTheirOwn)
{
    ShowConversation("Anna Lindqvist", KIND_WHATSAPP);
    NvKindMessageWindow *view = kind->MessageView();
    const MessageShow *voice = nullptr, *place = nullptr;
    // Looks for both bubbles in the same rounds and goes on until both are found. The pointers are
    // used after the loop with no event loop turn in between, so the bubbles they point to are
    // still the laid-out ones.
    for (int i = 0; i < 200 && (voice == nullptr || place == nullptr); ++i, Yield(1))
        for (const MessageShow *bubble : view->Bubbles())
            for (std::size_t k = 0; k < bubble->lines.size(); ++k) {
                if (bubble->lines[k].StartsWith(wxString::FromUTF8("\u25b6 Voice note")))
                    voice = bubble;
                // Each line has its role at the same index in roles. The place is known by that
                // role, whatever its text says.
                if (bubble->roles[k] == static_cast<int>(LineRole::Location))
                    place = bubble;
            }
    ASSERT_NE(voice, nullptr);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(voice->lines.back(), wxString::FromUTF8("\u25b6 Voice note, 0:03"));
    EXPECT_EQ(place->lines[0], "Stockholm Centralstation");
    EXPECT_EQ(place->lines.back(), wxString::FromUTF8("\U0001F4CD Open the map"));
    // Each bubble was measured with the lines it shows: none runs into the next.
    const std::vector<MessageShow *> &bubbles = view->Bubbles();
    // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an empty
    // list. Each bubble is compared with the next one: its bottom edge may touch the top of the
    // follower but not pass it.
    for (std::size_t i = 0; i + 1 < bubbles.size(); ++i) {
        if (!bubbles[i]->event) {
            EXPECT_LE(bubbles[i]->bottomY + bubbles[i]->bottomPiece->GetHeight(), bubbles[i + 1]->topY) << i;
        }
    }
    // The coordinates are texts and must come out digit for digit, once for the marker and once
    // for the position of the map.
    Message located;
    located.latitude = "59.330231";
    located.longitude = "18.059196";
    EXPECT_EQ(MapAddress(located),
              "https://www.openstreetmap.org/?mlat=59.330231&mlon=18.059196#map=16/59.330231/18.059196");
}

TEST_F(PagesTest, RecoveredRowsAreGreyAndSaySo)
{
    ShowConversation("Anna Lindqvist");
    NvKindMessageWindow *view = kind->MessageView();
    // A recovered message has an id of its own, so the conversation can be scrolled to it as to
    // any other message.
    ASSERT_TRUE(view->ShowMessage("msg-1003"));
    const MessageShow *recovered = nullptr;
    for (int i = 0; i < 200 && recovered == nullptr; ++i, Yield(1))
        for (const MessageShow *bubble : view->Bubbles())
            if (!bubble->lines.empty() && bubble->lines[0] == "Can you bring the tickets?")
                recovered = bubble;
    ASSERT_NE(recovered, nullptr);
    // The whole bubble is compared: the text comes first, and the remark that it was deleted is a
    // line of its own after it.
    EXPECT_EQ(std::vector<wxString>(recovered->lines.begin(), recovered->lines.end()),
              std::vector<wxString>({"Can you bring the tickets?", "Deleted, recovered"}));
    EXPECT_EQ(recovered->roles[0], static_cast<int>(LineRole::Recovered));
    SelectKind(KIND_CALL_HISTORY);
    TgGrid *grid = kind->ItemGrid();
    // The recovered call is found by its mark and not by a fixed row, so the test does not depend
    // on where the call is sorted in. The ASSERT after the loop stops the test when there is none.
    int row = 0;
    while (row < grid->GetNumberRows() && !grid->GetCellValue(row, 0).Contains("(Deleted"))
        ++row;
    ASSERT_LT(row, grid->GetNumberRows());
    EXPECT_EQ(grid->GetCellValue(row, 0), wxString::FromUTF8("Chloé Martin (Deleted, recovered)"));
    // GetAttr hands out a counted reference, or null where a cell has no attribute. The colour is
    // copied before DecRef gives the reference back, and a cell without a text colour of its own
    // counts as black.
    auto colour = [grid](int at) {
        wxGridCellAttr *attr = grid->GetTable()->GetAttr(at, 2, wxGridCellAttr::Any);
        const wxColour text = attr != nullptr && attr->HasTextColour() ? attr->GetTextColour() : *wxBLACK;
        if (attr != nullptr)
            attr->DecRef();
        return text;
    };
    EXPECT_EQ(colour(row), wxColour(0x99, 0x99, 0x99));
    // Any row but the recovered one will do for comparison: row 0, or row 1 when the recovered
    // call is itself row 0.
    EXPECT_EQ(colour(row == 0 ? 1 : 0), *wxBLACK);
}

// Turning "Show deleted items" off has the shown backup read again without
// what is in Recently Deleted; on again, it is back.
TEST_F(PagesTest, ShowingDeletedItemsIsTheUsersChoice)
{
    Choose(0);
    WaitForEvents(kKindCount);
    EXPECT_EQ(Label(KIND_NOTES), "Notes (4)");
    EXPECT_EQ(Label(KIND_CAMERA_ROLL), "Camera Roll (6)");
    wxWindow *title = nullptr;
    // The title bar is a sibling of the two pages under the frame's root window. The fixture does
    // not keep it, so it is looked up here by its type.
    for (wxWindow *child : frame->GetChildren().front()->GetChildren())
        if (dynamic_cast<TitleWindow *>(child) != nullptr)
            title = child;
    ASSERT_NE(title, nullptr);
    // Sends the menu command as if the entry had been chosen. The same command turns the setting
    // off and on, so the order of the two calls decides what each of them does.
    auto toggle = [title] {
        wxCommandEvent menu(wxEVT_MENU, TitleWindow::ID_SHOW_DELETED);
        title->GetEventHandler()->ProcessEvent(menu);
    };
    toggle();
    // Changing the setting reads the backup again, which adds another full round of category
    // events to the watcher's count.
    WaitForEvents(2 * kKindCount);
    EXPECT_FALSE(UserSettings::ShowDeletedItems());
    // One note and one picture fewer than before: those in Recently Deleted are no longer read.
    EXPECT_EQ(Label(KIND_NOTES), "Notes (3)");
    EXPECT_EQ(Label(KIND_CAMERA_ROLL), "Camera Roll (5)");
    SelectKind(KIND_MESSAGES);
    // The records are fetched from the device after the second reading, so the flags checked here
    // belong to the new results.
    const Sms *anna = static_cast<const Sms *>(list->Devices()[0]->results[KIND_MESSAGES]->front());
    for (const Message *message : anna->messages)
        EXPECT_FALSE(message->deleted) << message->text;
    toggle();
    WaitForEvents(3 * kKindCount);
    EXPECT_TRUE(UserSettings::ShowDeletedItems());
    EXPECT_EQ(Label(KIND_NOTES), "Notes (4)");
}

TEST_F(PagesTest, LongConversationsPaintTheBubblesInViewAndTheWheelMovesLines)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_MESSAGES);
    Sms conversation;
    // Makes 20000 messages, sent and received in turn, of which every third is long enough to
    // wrap: m0 gets the long text, m1 and m2 only "said". The uneven heights mean that a position
    // cannot be found by simply multiplying an index.
    for (int i = 0; i < 20000; ++i) {
        Message *message = new Message;
        message->text = "m" + std::to_string(i) + (i % 3 == 0 ? " with words enough to wrap onto a second line" : " said");
        message->type = i % 2;
        conversation.messages.push_back(message);
    }
    NvKindMessageWindow *view = kind->MessageView();
    view->ShowConversation(&conversation, nullptr);
    int unitX = 0, unitY = 0;
    view->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(unitY, view->GetCharHeight() + 6) << "a scroll unit is a line of text";
    for (double depth : {0.0, 0.4, 0.98}) {
        // Scroll counts in units, so the wanted depth in pixels is divided by the size of one.
        // With a virtual height of 420000 and units of 21, a depth of 0.4 gives 168000 / 21 =
        // 8000.
        view->Scroll(0, static_cast<int>(view->GetVirtualSize().y * depth / unitY));
        view->Refresh();
        // The index of the message at the upper edge, found from the heights alone. The painted
        // bubbles are then checked against it, so the two ways of finding a position have to
        // agree.
        const int top = view->MessageAt(view->GetViewStart().y * unitY);
        // The space after the number matters: "m1 " does not match "m10 said", while "m1" alone
        // would. The test for an empty list comes first because front() needs an element.
        auto painted = [&] {
            return !view->Bubbles().empty() &&
                   view->Bubbles().front()->lines[0].StartsWith(wxString::Format("m%d ", top));
        };
        for (int i = 0; i < 200 && !painted(); ++i)
            Yield(1);
        EXPECT_TRUE(painted()) << "the bubble on top after scrolling to " << depth;
        EXPECT_LT(view->Bubbles().size(), 40u) << "only the bubbles in view are laid out";
        // The last bubble has to begin above the lower edge of the view. Together with the limit
        // of 40 this shows that the work follows the size of the window, not the length of the
        // conversation.
        EXPECT_LT(view->Bubbles().back()->topY - view->GetViewStart().y * unitY, view->GetClientSize().y);
    }
    view->Scroll(0, 100);
    // A rotation of -120 with a delta of 120 is one notch downwards. At three lines an action the
    // view moves from unit 100 to 103.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    view->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_EQ(view->GetViewStart().y, 103) << "three lines a notch";
    // The conversation is a local of this test while the view lives on with the frame. The view is
    // cleared first, so that no later paint can reach for messages that are gone.
    view->Clear();
}

TEST_F(PagesTest, PicturesSentWithMessagesShowInTheirBubbles)
{
    test::TempDir dir;
    const std::string picture = dir.Path() + "IMG_1.JPG";
    std::ofstream(picture, std::ios::binary) << test::LandscapeJpeg(400, 200, 4);
    Sms conversation;
    // Adds a message with its attachments to the local conversation, in the order in which the
    // bubbles are checked below.
    auto add = [&conversation](const char *text, std::vector<Attachment> attachments) {
        Message *message = new Message;
        message->text = text;
        message->attachments = std::move(attachments);
        conversation.messages.push_back(message);
    };
    // An attachment is given as name, type, stored path and size. The picture has a real file and
    // shows as a thumbnail, the document shows as a line with its size, 2048 bytes as 2.0 KB, and
    // the picture with an empty path is named as not in the backup.
    add("look", {{"IMG_1.JPG", "image/jpeg", picture, 9000}, {"Report.pdf", "application/pdf", "/x/y", 2048}});
    add("", {{"IMG_2.HEIC", "image/heic", "", 0}});
    // Texts are UTF-8: wrapped between characters of any length, never inside one.
    const std::string after = "Grüße från Åre, 東京の雨 😀 und noch ein paar Wörter, damit die Zeile bricht";
    add(after.c_str(), {});
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_MESSAGES);
    NvKindMessageWindow *view = kind->MessageView();
    view->ShowConversation(&conversation, nullptr);
    for (int i = 0; i < 200 && view->Bubbles().size() < 3; ++i)
        Yield(1);
    ASSERT_EQ(view->Bubbles().size(), 3u);
    const MessageShow *first = view->Bubbles()[0];
    EXPECT_EQ(wxJoin(first->lines, '|'), "look|Report.pdf (2.0 KB)");
    ASSERT_EQ(first->pictures.size(), 1u);
    // The thumbnail keeps the proportions of its picture: 400 by 200 is shown as 100 by 50.
    EXPECT_EQ(first->pictures[0].GetSize(), wxSize(100, 50));
    EXPECT_EQ(wxJoin(view->Bubbles()[1]->lines, '|'), "IMG_2.HEIC (not in backup)") << "no empty text line";
    EXPECT_TRUE(view->Bubbles()[1]->pictures.empty());
    EXPECT_GT(view->Bubbles()[2]->lines.size(), 1u);
    // Joining the lines with spaces must give back the original text. This shows that the wrapping
    // broke only at spaces and neither lost nor split a character.
    EXPECT_EQ(wxJoin(view->Bubbles()[2]->lines, ' ', 0), wxString::FromUTF8(after));
    // Both sides are brought to the same case before they are compared, so the capital form is
    // found in the small one. This has to hold for letters beyond ASCII too.
    EXPECT_NE(MessageSearchText(*conversation.messages[2]).find(SearchCase(wxString::FromUTF8("ÅRE, 東京"))),
              std::string::npos);
    // The gap after the first bubble, which holds a picture, equals the gap after the second,
    // which holds none. Had the picture's height been left out of the first bubble, the first gap
    // would differ.
    EXPECT_EQ(view->Bubbles()[2]->topY - view->Bubbles()[1]->bottomY,
              view->Bubbles()[1]->topY - first->bottomY) << "the picture's room is in the first bubble";

    // The thumbnail's pixels are on the screen, below the bubble's lines.
    view->Update();
    // The thumbnail begins at the indent of the text, below two lines: the text itself and the
    // line of the document. The same point serves for the pixels here and for the double-click
    // further down.
    const wxImage thumbnail = first->pictures[0].ConvertToImage();
    const int x = first->middleX + first->textIndent;
    const int y = first->middleY + first->topPadding + 2 * (first->lineHeight + first->lineSpacing);
    wxBitmap shot(view->GetClientSize());
    {
        // The block ends the life of both device contexts before the bitmap is read. While a
        // bitmap is selected into a memory context, it should not be used elsewhere.
        wxClientDC screen(view);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, shot.GetWidth(), shot.GetHeight(), &screen, 0, 0);
    }
    const wxImage painted = shot.ConvertToImage();
    // Two points well apart, both inside the 100 by 50 thumbnail, so a picture that is shifted or
    // missing is noticed. The tolerance of 8 allows for small colour differences on the way
    // through the display.
    for (wxPoint at : {wxPoint(20, 10), wxPoint(70, 40)})
        EXPECT_NEAR(painted.GetRed(x + at.x, y + at.y), thumbnail.GetRed(at.x, at.y), 8) << at.x << "," << at.y;

    // A double-click on a picture or an attachment's line opens its file; on the text, nothing.
    const int lineTop = first->middleY + first->topPadding, step = first->lineHeight + first->lineSpacing;
    // A height on the text line belongs to no attachment and gives null. One line step further is
    // the document, so the lookup has to tell neighbouring lines apart.
    EXPECT_EQ(view->AttachmentAt(lineTop + 2), nullptr);
    ASSERT_NE(view->AttachmentAt(lineTop + step + 2), nullptr);
    EXPECT_EQ(view->AttachmentAt(lineTop + step + 2)->name, "Report.pdf");
    std::vector<wxString> opened;
    // Replaces what opens a file with a function that only notes the path, so no desktop
    // application starts during the test.
    view->SetAttachmentOpener([&opened](const wxString &path) { opened.push_back(path); });
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    // The point (20, 40) inside the 100 by 50 thumbnail, so the opened path must be the picture's
    // and not the document's.
    click.m_x = x + 20;
    click.m_y = y + 40;
    view->ProcessWindowEvent(click);
    EXPECT_EQ(opened, std::vector<wxString>({wxString(picture)}));
    view->Clear();
}

TEST_F(PagesTest, SearchShowsTheMatchingRowsAndCheckAllTicksOnlyThose)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    TgGrid *grid = kind->ItemGrid();
    auto *table = static_cast<NvCheckTable *>(grid->GetTable());
    const RecordList &calls = *frameDevice()->results[KIND_CALL_HISTORY];
    // The expected items are worked out from the records themselves, by their index in the
    // category's list. This keeps the test independent of how many calls the sample holds for that
    // name.
    std::vector<int> annas;
    for (int item = 0; item < static_cast<int>(calls.size()); ++item)
        if (static_cast<CallHistory *>(calls[item])->name.Lower().Contains("anna"))
            annas.push_back(item);
    ASSERT_GE(annas.size(), 1u);
    kind->Search()->SetValue("ANNA"); // any case
    Yield(2);
    ASSERT_EQ(grid->GetNumberRows(), static_cast<int>(annas.size()));
    EXPECT_EQ(grid->GetCellValue(0, 0), "Anna Lindqvist");
    // A check box event made by hand: its value of 1 is what the handler reads as ticked. Sending
    // it while the search is active is the point, since it must reach only the rows shown.
    wxCommandEvent checkAll(wxEVT_CHECKBOX, NvRecoveryKindWindow::ID_CHECK_ALL);
    checkAll.SetInt(1);
    kind->GetEventHandler()->ProcessEvent(checkAll);
    kind->Search()->SetValue("");
    Yield(2);
    EXPECT_EQ(grid->GetNumberRows(), static_cast<int>(calls.size()));
    // Ticked gives record indices, not grid rows, so ticks survive the change of rows when the
    // search is emptied. If the matches are records 3 and 7, they are shown as rows 0 and 1 but
    // stay ticked as 3 and 7.
    EXPECT_EQ(table->Ticked(), annas) << "only what was shown";
    kind->Search()->SetValue("no such text anywhere");
    EXPECT_EQ(grid->GetNumberRows(), 0);

    // A conversation is found by a message; the view then shows only the messages that hold the text.
    SelectKind(KIND_MESSAGES);
    EXPECT_EQ(kind->Search()->GetValue(), "") << "a new category starts unsearched";
    // The text stands in one message of one conversation. The grid narrows to that conversation,
    // and the view to that message.
    kind->Search()->SetValue("gotland");
    Yield(5);
    ASSERT_EQ(grid->GetNumberRows(), 1);
    EXPECT_EQ(grid->GetCellValue(0, 0), "Anna Lindqvist");
    for (int i = 0; i < 200 && kind->MessageView()->Bubbles().empty(); ++i)
        Yield(1);
    ASSERT_EQ(kind->MessageView()->Bubbles().size(), 1u);
    EXPECT_EQ(wxJoin(kind->MessageView()->Bubbles()[0]->lines, ' ', '\0'), "Bring the photos from Gotland please");
    // A match on the conversation's name does not filter its messages, so the view goes from a
    // single bubble to at least the four of the chat.
    kind->Search()->SetValue("lindqvist"); // her name: the whole conversation
    Yield(5);
    for (int i = 0; i < 200 && kind->MessageView()->Bubbles().size() < 2; ++i)
        Yield(1);
    EXPECT_GE(kind->MessageView()->Bubbles().size(), 4u);
}

// Row 2 is a memo that is listed in the backup but whose file is not there. It stays visible, yet
// neither Check All nor a click on its own tick box may tick it, since there is nothing to export.
TEST_F(PagesTest, MemosTheBackupLacksAreGreyAndCannotBeTicked)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_VOICE_MEMOS);
    TgGrid *grid = kind->ItemGrid();
    ASSERT_EQ(grid->GetNumberRows(), 5);
    wxCommandEvent checkAll(wxEVT_CHECKBOX, NvRecoveryKindWindow::ID_CHECK_ALL);
    checkAll.SetInt(1);
    kind->GetEventHandler()->ProcessEvent(checkAll);
    // Tried after Check All, so a tick set by the click alone would show in the loop below as
    // well.
    ClickCell(grid, 2, 0);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(Ticked(grid, row, 0), row != 2) << row;
    EXPECT_FALSE(static_cast<NvCheckTable *>(grid->GetTable())->IsAvailable(2));
    EXPECT_EQ(grid->GetCellTextColour(2, 1), wxColour(0x99, 0x99, 0x99));
    // The row next to it keeps the default colour, so the grey belongs to the missing memo and not
    // to the whole list.
    EXPECT_EQ(grid->GetCellTextColour(1, 1), grid->GetDefaultCellTextColour());
    EXPECT_EQ(KindRowValues(KIND_VOICE_MEMOS, (*frameDevice()->results[KIND_VOICE_MEMOS])[2])[0],
              "20251101 120000.wav (not in backup)");
}

TEST_F(PagesTest, TextsWiderThanTheirColumnShowWholeInATooltip)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    TgGrid *grid = kind->ItemGrid();
    // Moves the pointer to 4 pixels inside the cell and returns the tooltip the grid window then
    // has. CellToRect knows nothing of scrolling, so the position is converted before it goes into
    // the event.
    auto hover = [grid](int row, int col) {
        const wxRect cell = grid->CellToRect(row, col);
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(4, 4)));
        grid->GetGridWindow()->GetEventHandler()->ProcessEvent(motion);
        return grid->GetGridWindow()->GetToolTipText();
    };
    EXPECT_EQ(hover(0, 2), "") << "a date that fits";
    // The same date is tested twice: it fits the column as first laid out and has no tooltip, then
    // the column is cut to 40 pixels and the whole text must appear.
    grid->SetColSize(2, 40);
    EXPECT_EQ(hover(0, 2), grid->GetCellValue(0, 2));
}

TEST_F(PagesTest, SwitchingCategoriesClearsTheTicks)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_NOTES);
    // Two clicks in different rows: the first on a tick box, the second in a column that has none.
    // Only the first may leave a tick.
    ClickCell(kind->ItemGrid(), 1, 0);
    ClickCell(kind->ItemGrid(), 2, 1); // not the tick column
    EXPECT_TRUE(Ticked(kind->ItemGrid(), 1, 0));
    EXPECT_FALSE(Ticked(kind->ItemGrid(), 2, 0));
    // SetValue changes the box without sending an event, so no row is ticked by it. It only gives
    // the box a state that the change of category has to reset.
    kind->CheckAll()->SetValue(true);
    SelectKind(KIND_SAFARI);
    SelectKind(KIND_NOTES);
    EXPECT_FALSE(kind->CheckAll()->GetValue());
    for (int row = 0; row < kind->ItemGrid()->GetNumberRows(); ++row)
        EXPECT_FALSE(Ticked(kind->ItemGrid(), row, 0)) << row;
    SelectKind(KIND_CONTACTS);
    EXPECT_EQ(kind->ItemGrid()->GetCellValue(0, 8), "...");
}

// The category window by keys: Space ticks the current row, Escape clears
// the search box and then goes back.
TEST_F(PagesTest, SpaceTicksAndEscapeClearsTheSearchThenGoesBack)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_NOTES);
    // Sends the key to the page as in the list's test, and then lets the event loop run, since a
    // key may change the rows or the page shown.
    auto press = [this](int key) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        kind->ProcessWindowEvent(event);
        Yield(2);
    };
    kind->ItemGrid()->SetFocus();
    kind->ItemGrid()->SetGridCursor(2, 1);
    Yield(2);
    press(WXK_SPACE);
    EXPECT_TRUE(Ticked(kind->ItemGrid(), 2, 0));
    EXPECT_FALSE(Ticked(kind->ItemGrid(), 1, 0));
    // The search leaves a single row. More than one row after Escape therefore shows that the grid
    // was filled again and not only that the box was emptied.
    kind->Search()->SetValue("pancakes");
    Yield(2);
    EXPECT_EQ(kind->ItemGrid()->GetNumberRows(), 1);
    press(WXK_ESCAPE);
    EXPECT_TRUE(kind->Search()->GetValue().empty());
    EXPECT_GT(kind->ItemGrid()->GetNumberRows(), 1);
    EXPECT_TRUE(kind->IsShown());
    // The same key, now with an empty search box, leaves the page. The order matters: the first
    // Escape must not go back as well.
    press(WXK_ESCAPE);
    EXPECT_FALSE(kind->IsShown());
    EXPECT_TRUE(list->IsShown());
}

// Reads the note dialog's title and text, and closes it.
class NoteAnswer : public wxModalDialogHook {
public:
    // The hook works from Register until it is destroyed, so its scope decides which dialogs it
    // answers.
    NoteAnswer() { Register(); }
    // Returning anything but wxID_NONE makes ShowModal return that value at once without showing
    // the dialog. The title and the text must therefore already be set when the dialog is about to
    // open.
    int Enter(wxDialog *dialog) override
    {
        title = dialog->GetTitle().utf8_string();
        for (wxWindow *child : dialog->GetChildren())
            if (auto *box = wxDynamicCast(child, wxTextCtrl))
                text = box->GetValue().utf8_string();
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
    std::string title, text;
};

// A double-clicked picture or voice memo opens with the desktop's
// application, its stored file prepared first.
TEST_F(PagesTest, DoubleClickOpensPicturesAndMemos)
{
    std::vector<wxString> opened;
    kind->SetFileOpener([&opened](const wxString &path) { opened.push_back(path); });
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    std::vector<wxString> expected;
    // The two categories use different grids, one of thumbnails and one of rows. CurrentGrid and
    // CurrentTable give the one in use, so the same steps serve both.
    for (int code : {KIND_CAMERA_ROLL, KIND_VOICE_MEMOS}) {
        SelectKind(code);
        TgGrid *grid = kind->CurrentGrid();
        const VelBase *first = (*kind->CurrentTable()->Records())[0];
        // The path is taken from the record before the double-click, so it is compared with what
        // the click passes on and not with a value the click may have changed.
        expected.push_back(code == KIND_CAMERA_ROLL ? static_cast<const Photo *>(first)->path
                                                    : static_cast<const VoiceMemos *>(first)->path);
        wxGridEvent event(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 0, 0);
        grid->ProcessWindowEvent(event);
    }
    EXPECT_EQ(opened, expected);
    for (const wxString &path : opened)
        EXPECT_TRUE(wxFileExists(path)) << path;
    // A note opens whole in a dialog of its own.
    SelectKind(KIND_NOTES);
    // Created only now, so that it answers the note's dialog alone. The picture and the memo above
    // went to the file opener without one.
    NoteAnswer note;
    wxGridEvent onNote(kind->ItemGrid()->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, kind->ItemGrid(), 0, 2);
    kind->ItemGrid()->ProcessWindowEvent(onNote);
    EXPECT_EQ(note.title, "Shopping");
    // The dialog shows the date first, then an empty line, then the whole text of the note with
    // its line breaks.
    EXPECT_EQ(note.text, "2025-10-02 01:12:01\n\nMilk\nEggs\nBread (rye)\nCoffee \xE2\x98\x95");
}

// A picture in Recently Deleted keeps its whole name (the mark is on its
// thumbnail), and the pointer over it tells when it was deleted.
TEST_F(PagesTest, ATrashedPictureKeepsItsNameAndTellsItsDeletionDate)
{
    Choose(0); // the modern phone, whose camera roll holds a trashed picture
    WaitForEvents(kKindCount);
    SelectKind(KIND_CAMERA_ROLL);
    TgGrid *grid = kind->CurrentGrid();
    auto *table = static_cast<NvPhotoGridTable *>(grid->GetTable());
    // Finds the first cell whose picture is in Recently Deleted. ItemAt gives -1 for a cell
    // without a picture, so that is tested before the index is used, and both loops stop once row
    // is set.
    int row = -1, col = -1;
    for (int r = 0; r < grid->GetNumberRows() && row < 0; ++r)
        for (int c = 0; c < grid->GetNumberCols() && row < 0; ++c)
            if (table->ItemAt(r, c) >= 0 && table->InRecentlyDeleted(table->ItemAt(r, c)))
                row = r, col = c;
    ASSERT_GE(row, 0);
    // A cell leads to its record in two steps: the table turns row and column into an item, and
    // the item is the index into the category's records.
    const Photo *photo = static_cast<const Photo *>((*table->Records())[table->ItemAt(row, col)]);
    EXPECT_EQ(grid->GetCellValue(row, col), photo->file_name);
    const wxRect cell = grid->CellToRect(row, col);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(grid->CalcScrolledPosition(cell.GetPosition() + wxPoint(20, 20)));
    grid->GetGridWindow()->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(grid->GetGridWindow()->GetToolTipText(), photo->file_name + "\nDeleted " + photo->deletedDate);
    // Without this check an empty date would pass the comparison above, since both sides would
    // then end after "Deleted ".
    EXPECT_FALSE(photo->deletedDate.empty());
}

// A list shows from its left edge whenever it is shown, and choosing a row
// does not scroll it sideways.
TEST_F(PagesTest, ListsStartAtTheirLeftEdgeAndStayThere)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_CONTACTS); // nine columns: more than the grid holds at the skin's size
    TgGrid *grid = kind->ItemGrid();
    // The qualified name calls the Scroll of wxGrid itself, whatever TgGrid declares under that
    // name.
    grid->wxGrid::Scroll(30, 0); // as the scroll bar does
    Yield(2);
    // The grid must really have moved. Otherwise the zero expected after the change of category
    // would prove nothing.
    ASSERT_GT(grid->GetViewStart().x, 0);
    // Leaves the category and comes back, since it is showing a list anew that has to reset its
    // position.
    SelectKind(KIND_NOTES);
    SelectKind(KIND_CONTACTS);
    EXPECT_EQ(grid->GetViewStart().x, 0);
    grid->SetGridCursor(2, 8); // a cell at the right edge
    Yield(2);
    EXPECT_EQ(grid->GetViewStart().x, 0);
}

// A backup whose camera roll holds 23 pictures.
class PhotoPagesTest : public PagesTest {
protected:
    // SetUp calls this before it creates the frame, so the list then holds this single backup in
    // place of the samples, and Choose(0) opens it.
    void WriteBackups(const std::string &root) override
    {
        test::BackupBuilder backup(root, "photos");
        backup.WriteInfoPlist(test::DeviceFacts{std::string("Camera"), 0, std::string("S")});
        std::string sql = test::kPhotosSchema;
        const std::string picture = test::LandscapeJpeg(320, 240, 3);
        // The names run from IMG_1000.JPG to IMG_1022.JPG and the keys from 1 to 23. Each picture
        // needs both its database row and its file. The fifth file holds no picture, so the
        // thumbnail task also meets one it cannot decode.
        for (int i = 0; i < 23; ++i) {
            const std::string name = "IMG_" + std::to_string(1000 + i) + ".JPG";
            sql += "INSERT INTO ZGENERICASSET (Z_PK,ZDIRECTORY,ZFILENAME) VALUES (" + std::to_string(i + 1) +
                   ",'DCIM/100APPLE','" + name + "');";
            backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/" + name, i == 4 ? "broken" : picture);
        }
        backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", test::DatabaseBytes(sql));
        // Written after the last AddFile, when all the files of the backup have been added.
        backup.WriteCatalogue();
    }
};

TEST_F(PhotoPagesTest, TwentyThreePhotosFillFourRowsAndThreeCells)
{
    Choose(0);
    WaitForEvents(kKindCount);
    SelectKind(KIND_CAMERA_ROLL);
    WaitForEvents(kKindCount + 2); // two runs and the end of the task
    TgGrid *grid = kind->PhotoGrid(KIND_CAMERA_ROLL);
    EXPECT_TRUE(grid->IsShown());
    EXPECT_FALSE(kind->ItemGrid()->IsShown());
    // The grid has five columns: 23 pictures fill four rows of 5 and leave three for a fifth row.
    ASSERT_EQ(grid->GetNumberRows(), 5);
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        EXPECT_EQ(grid->GetColSize(col), NvPhotoGridTable::kCellWidth) << "a thumbnail fits its cell";
    // The first kKindCount notes come from the scan, so the comparison starts after them and sees
    // only the events of the thumbnail task. The gauge below is cut in the same way.
    EXPECT_EQ(std::vector<int>(watcher->ids.begin() + kKindCount, watcher->ids.end()),
              std::vector<int>({ThumbnailsReady, ThumbnailsReady, ThumbnailsDone}));
    EXPECT_EQ(std::vector<int>(watcher->gauge.begin() + kKindCount, watcher->gauge.end()), std::vector<int>({0, 0, 100}));
    EXPECT_TRUE(kind->BackButton()->IsEnabled());
    ClickCell(grid, 4, 3); // an empty cell of the last row
    ClickCell(grid, 4, 2);
    // The cell in row 4 and column 3 would be item 4 * 5 + 3 = 23, one past the last index of 22.
    // The click on it must change nothing.
    EXPECT_EQ(static_cast<NvCheckTable *>(grid->GetTable())->ItemAt(4, 3), -1); // no photo there
    EXPECT_TRUE(Ticked(grid, 4, 2));
    TaskRecord record;
    kind->CollectTicked(record);
    // Row 4 and column 2 make 4 * 5 + 2 = 22, the last picture. The empty cell clicked before it
    // adds no entry.
    EXPECT_EQ(record.rows, std::vector<int>({22}));

    kind->CheckAll()->SetValue(true);
    wxCommandEvent checkAll(wxEVT_CHECKBOX, NvRecoveryKindWindow::ID_CHECK_ALL);
    checkAll.SetInt(1);
    kind->GetEventHandler()->ProcessEvent(checkAll);
    // A new record for each collection, so nothing from an earlier one can be counted. Check All
    // gives the 23 pictures, not the 25 cells of the grid.
    TaskRecord all;
    kind->CollectTicked(all);
    EXPECT_EQ(all.rows.size(), 23u);

    // Selecting it again adds no rows and clears the ticks.
    SelectKind(KIND_NOTES);
    SelectKind(KIND_CAMERA_ROLL);
    EXPECT_EQ(grid->GetNumberRows(), 5);
    TaskRecord none;
    kind->CollectTicked(none);
    EXPECT_TRUE(none.rows.empty());

    // Back and again: the rows are there at once, the thumbnails come again.
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    Choose(0);
    SelectKind(KIND_CAMERA_ROLL);
    EXPECT_EQ(grid->GetNumberRows(), 5);
    WaitForEvents(kKindCount + 5);
    EXPECT_EQ(watcher->ids.size(), kKindCount + 6u);
}

TEST_F(PagesTest, PicturesInViewGetThumbnailsFirstWhereverTheGridIsScrolled)
{
    test::TempDir dir;
    const std::string picture = dir.Path() + "p.jpg";
    std::ofstream(picture, std::ios::binary) << test::LandscapeJpeg(64, 48, 1);
    // The device is built by hand, without a backup or a scan. The page starts on the call
    // history, so that category gets a list too, though an empty one.
    Device device;
    device.results[KIND_CALL_HISTORY] = new RecordList;
    RecordList *photos = device.results[KIND_CAMERA_ROLL] = new RecordList;
    // All 3000 records share one small file on disk, which keeps the test quick while each still
    // has a thumbnail of its own to be made and dropped.
    for (int i = 0; i < 3000; ++i) {
        Photo *photo = new Photo;
        photo->path = picture;
        photo->file_name = wxString::Format("IMG_%04d.JPG", i);
        photos->push_back(photo);
    }
    auto thumbnail = [photos](int i) { return static_cast<Photo *>((*photos)[i])->thumbnail != nullptr; };
    auto done = [this] { return std::count(watcher->ids.begin(), watcher->ids.end(), int(ThumbnailsDone)); };
    // The page takes the device as an integer that holds its address, hence the cast.
    kind->Update(nullptr, reinterpret_cast<std::intptr_t>(&device));
    SelectKind(KIND_CAMERA_ROLL);
    TgGrid *grid = kind->PhotoGrid(KIND_CAMERA_ROLL);
    // 3000 pictures in five columns make 600 rows. They are there before any thumbnail is made.
    EXPECT_EQ(grid->GetNumberRows(), 600) << "every row at once";
    for (int i = 0; i < 2000 && done() < 1; ++i)
        Yield(1);
    // Picture 0 is in the first row and in view, while picture 1500 is in row 300, far below it.
    // The thumbnail task may end without having made that one.
    EXPECT_TRUE(thumbnail(0));
    EXPECT_FALSE(thumbnail(1500)) << "only what is near the view";

    // The first picture of row 500 is 500 * 5 = 2500, the one waited for next.
    grid->MakeCellVisible(500, 0);
    for (int i = 0; i < 2000 && !thumbnail(2500); ++i)
        Yield(1);
    // One thumbnail being there does not mean that the task has ended. The gauge at 100 is awaited
    // before checking that the pictures left behind were dropped.
    for (int i = 0; i < 2000 && kind->Gauge()->GetValue() < 100; ++i)
        Yield(1);
    EXPECT_TRUE(thumbnail(2500));
    EXPECT_FALSE(thumbnail(0)) << "far above the view: dropped";
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    EXPECT_FALSE(thumbnail(2500)) << "Back keeps none";
}

} // namespace

namespace {

// Ticks the given formats in the formats dialog and cancels the folder dialog.
class FormatAnswer : public wxModalDialogHook {
public:
    // The ticks are a set of format bits, so several formats can be chosen in one answer.
    explicit FormatAnswer(unsigned ticks) : ticks(ticks) { Register(); }
    // Serves both dialogs of an export. The formats are accepted and whatever else opens, such as
    // the folder dialog, is cancelled, so the choice of formats can be tested without anything
    // being written.
    int Enter(wxDialog *dialog) override
    {
        asked.push_back(dialog->GetClassInfo()->GetClassName());
        auto *formats = dynamic_cast<FormatsDialog *>(dialog);
        if (formats == nullptr)
            return wxID_CANCEL;
        // The dialog is never shown: its ticks are read and set as a user would.
        preselected = formats->Ticked();
        // Set only after the preselected ticks have been read, or the test would see its own
        // answer in place of what the dialog offered.
        formats->SetTicked(ticks);
        return wxID_OK;
    }
    void Exit(wxDialog *) override {}
    unsigned ticks, preselected = 0;
    std::vector<wxString> asked;
};

TEST_F(PagesTest, RecoverCollectsTicksInOrderAndAsksForAFolder)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    {
        // The block ends this hook before the next one is registered, so that each set of dialogs
        // has a single answerer.
        DialogAnswers answers(wxID_OK);
        Click(NvRecoveryKindWindow::ID_RECOVER, kind);
        ASSERT_EQ(answers.asked.size(), 1u);
        // The hook joins the message and the title of a message dialog with a bar, so this one
        // text checks both.
        EXPECT_EQ(answers.asked[0], "No item selected!|Corvane Morlan");
    }
    // Ticked in the order 5, 0, 2 and collected as 0, 2, 5: the result follows the list and not
    // the clicks.
    for (int row : {5, 0, 2})
        ClickCell(kind->ItemGrid(), row, 0);
    TaskRecord ticked;
    EXPECT_EQ(kind->CollectTicked(ticked), kind->ItemGrid());
    EXPECT_EQ(ticked.rows, std::vector<int>({0, 2, 5}));
    {
        // The formats first, from the last choice; the answer is remembered,
        // with formats this category does not offer (vCard) kept as they were.
        UserSettings::SetExportFormats(FormatCsv | FormatVCard);
        // The calls offer no vCard, so only the spreadsheet is preselected out of the two stored
        // formats. The answer then replaces the formats on offer, and the vCard bit stays, which
        // makes three bits in the end.
        FormatAnswer answer(FormatPage | FormatCsv);
        Click(NvRecoveryKindWindow::ID_RECOVER, kind);
        EXPECT_EQ(answer.asked, std::vector<wxString>({"FormatsDialog", "wxDirDialog"}));
        EXPECT_EQ(answer.preselected, unsigned(FormatCsv)) << "the spreadsheet, as last time";
        EXPECT_EQ(UserSettings::ExportFormats(), unsigned(FormatPage | FormatCsv | FormatVCard));
    }
    Yield();
    // With the folder dialog cancelled no export starts: the gauge stays full, Back stays enabled
    // and the watcher gets no further event.
    EXPECT_EQ(kind->Gauge()->GetValue(), 100);
    EXPECT_TRUE(kind->BackButton()->IsEnabled());
    EXPECT_EQ(watcher->ids.size(), std::size_t(kKindCount));
}

// Starts three exports before any of them has reported. They share one gauge, and Back has to wait
// for the last of them, whether an export succeeds or fails.
TEST_F(PagesTest, ExportsShareTheGaugeAndEachSaysWhatItWrote)
{
    Choose(kPhoneRow);
    WaitForEvents(kKindCount);
    SelectKind(KIND_NOTES);
    ClickCell(kind->ItemGrid(), 1, 0);
    test::TempDir out;
    const std::string missing = out.Path() + "missing";
    // Two exports go to the same folder and one to a folder that does not exist, so a failure has
    // to be reported beside two successes.
    for (const std::string &folder : {out.Path(), out.Path(), missing}) {
        TaskRecord *record = new TaskRecord;
        // While the watcher is pushed onto the page, GetEventHandler gives the watcher. With the
        // page itself as target, the events would pass by it and WaitForEvents would not see them.
        record->target = kind->GetEventHandler();
        record->kind = KIND_NOTES;
        kind->CollectTicked(*record);
        record->records = frameDevice()->results[KIND_NOTES];
        record->folder = folder;
        kind->StartExport(record);
    }
    EXPECT_EQ(kind->Gauge()->GetValue(), 0);
    EXPECT_FALSE(kind->BackButton()->IsEnabled());
    // In place before the event loop runs again, since the summaries open while the events are
    // handled and would otherwise wait for a click.
    DialogAnswers summaries(wxID_NO); // "OK", not "Open Folder"
    WaitForEvents(kKindCount + 3);
    // The tasks run side by side: their summaries come in either order.
    ASSERT_EQ(summaries.asked.size(), 3u);
    std::vector<wxString> said;
    // Adds the label of the Yes button to each summary. It is empty when the dialog has no such
    // button, as with the failed export.
    for (std::size_t i = 0; i < 3; ++i)
        said.push_back(summaries.asked[i] + " [" + summaries.yesLabels[i] + "]");
    // Sorting makes the comparison independent of which task ends first: the two texts that begin
    // with "1" come before the one that begins with "N".
    std::sort(said.begin(), said.end());
    const wxString written = "1 item written to " + out.Path() + ":\nNotes.html|Corvane Morlan [Open Folder]";
    EXPECT_EQ(said, std::vector<wxString>({written, written,
                                           "Notes.html could not be written to " + missing +
                                               ".|Corvane Morlan []"}))
        << "no folder to open";
    // Each export that ends adds a third, rounded down: 100 / 3 gives 33, 200 / 3 gives 66, and
    // the third one fills the gauge. The failed export counts as well.
    EXPECT_EQ(std::vector<int>(watcher->gauge.begin() + kKindCount, watcher->gauge.end()),
              std::vector<int>({33, 66, 100}));
    EXPECT_EQ(std::vector<bool>(watcher->backEnabled.begin() + kKindCount, watcher->backEnabled.end()),
              std::vector<bool>({false, false, true}));
    const std::string page = test::ReadFileBytes(out.Path() + "Notes.html");
    EXPECT_NE(page.find("<title>Notes</title>"), std::string::npos);
    // The page holds the note with a backslash before each quotation mark, which is the form
    // looked for here.
    EXPECT_NE(page.find("Tricky \\\"quotes\\\""), std::string::npos); // the second note, escaped
}

// The lock marks encrypted backups only; an unfinished one says so.
class MarkedListTest : public PagesTest {
protected:
    // Writes six backups, each in a different state. Their folder names begin with a to f, and the
    // rows 0 to 5 of the list stand in that order.
    void WriteBackups(const std::string &root) override
    {
        test::BackupBuilder locked(root, "a-locked", test::Layout::ManifestDb);
        locked.WriteInfoPlist(test::DeviceFacts{std::string("Locked"), 0, std::string("S1")});
        locked.WriteRaw("Manifest.plist", test::ManifestPlistBytes({true, std::string("17.0"), true}));
        // The same filler as in the broken backup below. What tells the two apart is the
        // Manifest.plist, which marks this one as encrypted, while the other has none and is
        // listed as damaged.
        locked.WriteRaw("Manifest.db", std::string(4096, '\x7f'));
        test::BackupBuilder cut(root, "b-cut");
        cut.WriteInfoPlist(test::DeviceFacts{std::string("Cut"), 0, std::string("S2")});
        // The state in Status.plist is what makes this backup unfinished. It also gets no
        // catalogue.
        cut.WriteRaw("Status.plist", test::StatusPlistBytes("uploading"));
        test::BackupBuilder plain(root, "c-plain");
        plain.WriteInfoPlist(test::DeviceFacts{std::string("Plain"), 0, std::string("S3")});
        plain.WriteCatalogue();
        // Has no Info.plist and so no device name, which is why the list has to fall back to the
        // name of the folder.
        test::BackupBuilder broken(root, "d-broken", test::Layout::ManifestDb);
        broken.WriteRaw("Manifest.db", std::string(4096, '\x7f'));
        test::BackupBuilder(root, "e-empty").WriteRaw("Info.plist", "<plist><dict/></plist>");
        test::BackupBuilder rows(root, "f-rows", test::Layout::ManifestDb);
        rows.WriteInfoPlist(test::DeviceFacts{std::string("Rows"), 0, std::string("S6")});
        // The damage lies in the rows of the database, so it does not show while the list is made.
        // It comes to light only when the backup is opened.
        test::WriteRowDamagedManifestDb(rows.Folder() + "Manifest.db", 2000);
    }
    NvPdfItemGridCellRenderer *NameCell(int row)
    {
        wxGridCellRenderer *renderer = list->Grid()->GetCellRenderer(row, 0);
        // GetCellRenderer raises the reference count, and this gives the reference back at once.
        // The pointer stays usable because the grid keeps its own reference to the cell's
        // renderer.
        renderer->DecRef();
        return static_cast<NvPdfItemGridCellRenderer *>(renderer);
    }
};

TEST_F(MarkedListTest, LockOnlyOnEncryptedBackupsAndOtherStatesNamed)
{
    ASSERT_EQ(list->Grid()->GetNumberRows(), 6);
    EXPECT_EQ(NameCell(0)->GetIcon(), NvPdfItemGridCellRenderer::LockIcon);
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(NameCell(row)->GetIcon(), NvPdfItemGridCellRenderer::NoIcon) << row;
    EXPECT_EQ(NameCell(0)->GetText(), "Locked");
    EXPECT_EQ(NameCell(1)->GetText(), "Cut (unfinished backup)");
    EXPECT_EQ(NameCell(2)->GetText(), "Plain");
    EXPECT_EQ(NameCell(3)->GetText(), "d-broken (damaged)") << "no device name: the folder's";
    EXPECT_EQ(NameCell(4)->GetText(), "e-empty (no data)");
    EXPECT_EQ(NameCell(5)->GetText(), "Rows") << "rows are read when the backup is opened";
    EXPECT_FALSE(list->NextButton()->IsEnabled());
    // Row 2 is the backup without any mark. Choosing it is what enables Next.
    list->Grid()->SelectRow(2);
    EXPECT_TRUE(list->NextButton()->IsEnabled());
}

TEST_F(MarkedListTest, ABackupFoundDamagedWhenOpenedIsSaidSoInTheList)
{
    // Row 5 carries no mark when the list is first made. The scan finds the damage, and the name
    // cell must say so once Back shows the list again.
    Choose(5);
    WaitForEvents(kKindCount);
    Click(NvRecoveryKindWindow::ID_BACK, kind);
    Yield();
    EXPECT_TRUE(list->IsShown());
    EXPECT_EQ(NameCell(5)->GetText(), "Rows (damaged)");
    EXPECT_EQ(NameCell(2)->GetText(), "Plain") << "the others as they were";
}

TEST_F(PagesTest, OpenedFoldersAreListedAndRememberedOnce)
{
    test::TempDir elsewhere;
    test::BackupBuilder usb(elsewhere.Path(), "00008030-001A2B3C4D5E6F7A", test::Layout::ManifestDb);
    usb.WriteInfoPlist(test::DeviceFacts{std::string("From USB"), 0, std::string("U1")});
    usb.WriteCatalogue();
    {
        // A cancelled folder dialog must leave the list as it is, which the unchanged count of
        // four rows shows after the block.
        DialogAnswers answers(wxID_CANCEL);
        Click(NvRecoveryListWindow::ID_OPEN_FOLDER, list);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0], "wxDirDialog");
    }
    EXPECT_EQ(list->Grid()->GetNumberRows(), 4);

    list->AddFolder(usb.Folder());       // one backup
    list->AddFolder(elsewhere.Path());   // a folder of backups: the same one again
    list->AddFolder(home.Path() + "Apple Computer/MobileSync/Backup/"); // the default root
    // Three folders are added but only one row: the second call meets the same backup again and
    // the third the four that are already listed.
    ASSERT_EQ(list->Grid()->GetNumberRows(), 5);
    EXPECT_EQ(list->Devices()[4]->deviceName, "From USB");

    // Lists the devices anew, as a later start of the program would, so the added backup can only
    // come from the remembered folders. The caller owns these devices and deletes them below.
    std::vector<Device *> again = DomainIB::ListDevices();
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[4]->deviceName, "From USB");
    for (Device *device : again)
        delete device;
    // All three folders are remembered, including the two that added no row.
    EXPECT_EQ(UserSettings::BackupFolders().size(), 3u);
}

// Answers the dialogs in turn: a text for a password dialog, the button to press.
class ScriptedDialogs : public wxModalDialogHook {
public:
    struct Answer {
        wxString text;
        int button;
    };
    explicit ScriptedDialogs(std::vector<Answer> answers) : answers(std::move(answers)) { Register(); }
    // Notes each dialog before answering it, so asked also holds those that come after the script
    // has run out.
    int Enter(wxDialog *dialog) override
    {
        if (auto *message = dynamic_cast<wxMessageDialog *>(dialog))
            asked.push_back(message->GetMessage());
        else
            asked.push_back(dialog->GetClassInfo()->GetClassName());
        // An unexpected further dialog is cancelled. A prompt that keeps asking therefore ends,
        // and the count of dialogs shows what went wrong.
        if (next == answers.size())
            return wxID_CANCEL;
        const Answer &answer = answers[next++];
        // A password dialog is a text entry dialog too, so it is filled in here. For a message
        // dialog the text of the answer is ignored and only the button counts.
        if (auto *entry = dynamic_cast<wxTextEntryDialog *>(dialog))
            entry->SetValue(answer.text);
        return answer.button;
    }
    void Exit(wxDialog *) override {}
    std::vector<Answer> answers;
    std::size_t next = 0;
    std::vector<wxString> asked;
};

// An encrypted backup of iOS 16 whose password is "s3cret".
class EncryptedPagesTest : public PagesTest {
protected:
    void WriteBackups(const std::string &root) override { test::WriteLockedNotesBackup(root, "locked", "s3cret"); }
};

TEST_F(EncryptedPagesTest, WrongPasswordAsksAgainAndTheRightOneOpens)
{
    {
        // Three dialogs in turn: a wrong password, the message about it, which is only confirmed,
        // and then the right password.
        ScriptedDialogs dialogs({{"secret", wxID_OK}, {"", wxID_OK}, {"s3cret", wxID_OK}});
        Choose(0);
        // The dialogs are answered inside the click itself, so all three have been noted when
        // Choose returns and no waiting is needed.
        ASSERT_EQ(dialogs.asked.size(), 3u);
        EXPECT_EQ(dialogs.asked[0], "wxPasswordEntryDialog");
        EXPECT_EQ(dialogs.asked[1], "Wrong password. Please try again.");
        EXPECT_EQ(dialogs.asked[2], "wxPasswordEntryDialog");
    }
    EXPECT_FALSE(list->IsShown());
    WaitForEvents(kKindCount);
    SelectKind(KIND_NOTES);
    ASSERT_EQ(kind->ItemGrid()->GetNumberRows(), 1);
    // The note's title can only be read from the decrypted backup, so this shows that the password
    // was put to use and not merely accepted.
    EXPECT_EQ(kind->ItemGrid()->GetCellValue(0, 1), "Locked note");
}

TEST_F(EncryptedPagesTest, CancelStaysOnTheList)
{
    ScriptedDialogs dialogs({{"", wxID_CANCEL}});
    Choose(0);
    // A single dialog: cancelling is not treated as a wrong password, so nothing asks again.
    EXPECT_EQ(dialogs.asked.size(), 1u);
    EXPECT_TRUE(list->IsShown());
    EXPECT_FALSE(kind->IsShown());
    // The device stays locked, so nothing was unlocked by the attempt that was given up.
    EXPECT_TRUE(list->Devices()[0]->locked);
}

} // namespace
