/*
 * Splits the unusual rows of the message table in two during a single query. Rows with an
 * associated type of 1000 or more go to the Reactions object and leave nothing here; the others
 * are stored by ROWID for Of to find. Read therefore has to run before Of can answer.
 */
#include "kind/sms/message_extras.h"

#include "kind/device_database.h"

namespace br {
namespace {

// Columns older tables lack read as NULL; a test on them is then false.
std::string Query(const std::vector<std::string> &columns)
{
    auto column = [&columns](const char *name) { return DeviceDatabase::ColumnOrNull(columns, "", name); };
    // Ordering by date hands reactions and their removals to Place oldest first, with ROWID
    // settling equal dates.
    return "select ROWID,is_from_me,handle_id,date," + column("associated_message_guid") + "," +
           column("associated_message_type") + "," + column("associated_message_emoji") + "," +
           column("thread_originator_guid") + "," + column("date_edited") + "," + column("message_summary_info") +
           "," + column("is_audio_message") + "," + column("balloon_bundle_id") + "," + column("item_type") + "," +
           column("group_action_type") + "," + column("group_title") + "," + column("other_handle") + "," +
           column("expressive_send_style_id") + " from message where " + column("associated_message_type") +
           " >= 1000 or " + column("item_type") + " != 0 or " + column("date_edited") + " != 0 or " +
           column("is_audio_message") + " != 0 or " + column("balloon_bundle_id") + " is not null or " +
           column("thread_originator_guid") + " is not null or " + column("expressive_send_style_id") +
           " is not null order by date,ROWID";
}

// These name the selected columns by position, so the list and the select must change together:
// "target" is the fifth in both.
const std::vector<const char *> kNames = {
    "ROWID",       "is_from_me", "handle_id", "date",      "target",     "type",  "emoji",        "reply_to",
    "date_edited", "summary",    "audio",     "balloon",   "item_type",  "action", "title",       "other",
    "effect"};

} // namespace

void MessageExtras::Read(DeviceDatabase &db, const std::vector<std::string> &columns, Reactions &reactions)
{
    // Drops the rows of an earlier Read, whose ROWIDs could belong to other messages in this
    // database.
    extras_.clear();
    db.Query(Query(columns), kNames, [&](const DeviceDatabase::Row &row) {
        const std::int64_t type = row.Integer("type");
        if (type >= 1000) {
            // The owner's own reactions are placed under handle 0, whatever handle_id the row
            // holds.
            reactions.Place(Reactions::TargetGuid(row.Bytes("target")), type, row.Bytes("emoji"),
                            row.Integer("is_from_me") != 0 ? 0 : row.Integer("handle_id"), row.Integer("date"));
            return;
        }
        MessageExtra &extra = extras_[row.Integer("ROWID")];
        extra.replyTo = row.Text("reply_to");
        extra.edited = row.Integer("date_edited") != 0;
        // The summary is kept only for edited messages; elsewhere it stays empty even if the
        // column has data.
        if (extra.edited)
            extra.summary = row.Text("summary");
        extra.audio = row.Integer("audio") != 0;
        extra.balloon = row.Text("balloon");
        extra.itemType = row.Integer("item_type");
        extra.action = row.Integer("action");
        extra.title = row.Text("title");
        extra.otherHandle = row.Integer("other");
        extra.effect = row.Text("effect");
    });
}

// The pointer leads into the map, so it must not be used after the next Read or Clear.
const MessageExtra *MessageExtras::Of(std::int64_t rowId) const
{
    if (extras_.empty())
        return nullptr;
    auto found = extras_.find(rowId);
    return found == extras_.end() ? nullptr : &found->second;
}

} // namespace br
