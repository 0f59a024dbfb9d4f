/*
** The category page's timeline: the tree's first entry shows every event of
** the backup in place of a category's list; the page's search filters it,
** and a double click on an event opens its category at its item.  A
** person's page is the timeline of what the backup holds with them.
*/
#include "window/content/nv_recovery_kind_window.h"

#include "window/content/nv_item_grid_table.h"
#include "window/content/nv_kind_message_window.h"
#include "window/content/nv_timeline_window.h"
#include "window/content/nv_tree_ctrl.h"
#include "window/content/tg_grid.h"

void NvRecoveryKindWindow::ShowTimeline()
{
    kind_ = -1;
    current_grid_ = nullptr;
    records_ = nullptr;
    ShowGrids(false, false, false);
    message_view_->Hide();
    ShowEmptyNote(-1);
    timeline_->ShowDevice(device_);
    timeline_->Show();
    tree_->SetItemText(timeline_item_,
                       wxString::Format("%s (%zu)", _("Timeline"), timeline_->Events().size()));
}

void NvRecoveryKindWindow::OpenEvent(const TimelineEvent &event)
{
    tree_->SelectItem(kind_items_[event.kind]);
    if (kind_ != event.kind || records_ == nullptr)
        return;
    // The category shows all its items: an item's row is its place.
    const int row = static_cast<int>(event.record);
    if (row >= item_grid_->GetNumberRows())
        return;
    item_grid_->MakeCellVisible(row, 0);
    item_grid_->SetGridCursor(row, 0);
    item_grid_->SelectRow(row);
    if (!IsConversations(kind_))
        return;
    // The conversation scrolled to the message.
    ShowConversation(row);
    const Sms *conversation = static_cast<const Sms *>((*records_)[event.record]);
    if (event.message < conversation->messages.size())
        message_view_->ShowMessage(conversation->messages[event.message]->guid);
}

void NvRecoveryKindWindow::ShowPersonPage(const Contact &contact)
{
    std::vector<wxString> values;
    for (const auto &property : contact.properties)
        values.push_back(property.second);
    tree_->SelectItem(timeline_item_);
    timeline_->ShowPerson(contact.name, values);
}
