#include "domain/kind_table.h"

#include <wx/translation.h>

// Labels and column titles are translated where they are shown; the export
// titles stay as files and their readers know them.

const KindInfo kKinds[kKindCount] = {
    {KIND_CALL_HISTORY, wxTRANSLATE("Call History"), "image/content/call-history.png", false,
     {{wxTRANSLATE("Name"), 140}, {wxTRANSLATE("Phone Number"), 150}, {wxTRANSLATE("Date Time"), 130},
      {wxTRANSLATE("Type"), 100}, {wxTRANSLATE("Duration"), 102}, {wxTRANSLATE("Service"), 110}},
     {"Name", "Phone Number", "Date Time", "Type", "Duration", "Service"}},
    {KIND_CONTACTS, wxTRANSLATE("Contacts"), "image/content/contacts.png", false,
     {{wxTRANSLATE("Name"), 140}, {wxTRANSLATE("Organization"), 100}, {wxTRANSLATE("Department"), 130},
      {wxTRANSLATE("Note"), 140}, {wxTRANSLATE("Birthday"), 100}, {wxTRANSLATE("Job Title"), 100},
      {wxTRANSLATE("Nick Name"), 100}, {wxTRANSLATE("Create Date"), 140}, {wxTRANSLATE("Others"), 100}},
     {"ID", "Name", "Organization", "Department", "Note", "Birthday", "Job Title", "Nick Name", "Create Date", "Type",
      "Value"}},
    {KIND_MESSAGES, wxTRANSLATE("Messages"), "image/content/messages.png", false,
     {{wxTRANSLATE("Name"), 140}, {wxTRANSLATE("Phone Number"), 140}},
     {"ID", "Name", "Phone Number", "Message", "Datetime", "Type", "Text", "Attachments"}},
    {KIND_NOTES, wxTRANSLATE("Notes"), "image/content/notes.png", false,
     {{wxTRANSLATE("Date Time"), 144}, {wxTRANSLATE("Title"), 200}, {wxTRANSLATE("Contents"), -344}},
     {"Date Time", "Title", "Contents"}},
    {KIND_SAFARI, wxTRANSLATE("Safari"), "image/content/safari.png", false,
     {{wxTRANSLATE("Title"), 260}, {wxTRANSLATE("Type"), 80}, {wxTRANSLATE("URL"), -344}},
     {"Title", "Type", "URL"}},
    {KIND_CALENDAR, wxTRANSLATE("Calendar"), "image/content/calendar.png", false,
     {{wxTRANSLATE("Title"), 140}, {wxTRANSLATE("Location"), 100}, {wxTRANSLATE("Description"), 130},
      {wxTRANSLATE("URL"), 150}, {wxTRANSLATE("Start Date Time"), 140}, {wxTRANSLATE("End Date Time"), 140},
      {wxTRANSLATE("Area"), 102}, {wxTRANSLATE("All Day"), 102}},
     {"Title", "Location", "Description", "URL", "Start Date Time", "End Date Time", "Area", "All Day"}},
    {KIND_REMINDERS, wxTRANSLATE("Reminders"), "image/content/reminders.png", false,
     {{wxTRANSLATE("Title"), 140}, {wxTRANSLATE("Location"), 100}, {wxTRANSLATE("Description"), 130},
      {wxTRANSLATE("Status"), 102}, {wxTRANSLATE("Start Date Time"), 140}, {wxTRANSLATE("Area"), 102}},
     {"Title", "Location", "Description", "Status", "Start Date Time", "Area"}},
    {KIND_VOICE_MEMOS, wxTRANSLATE("Voice Memos"), "image/content/voice-memos.png", true,
     {{wxTRANSLATE("Name"), -380}, {wxTRANSLATE("Date Time"), 150}, {wxTRANSLATE("Duration"), 130},
      {wxTRANSLATE("Size"), 100}},
     {}},
    {KIND_CAMERA_ROLL, wxTRANSLATE("Camera Roll"), "image/content/camera-roll.png", true, {}, {}},
    {KIND_PHOTOS, wxTRANSLATE("Photos"), "image/content/photos.png", true, {}, {}},
    {KIND_WHATSAPP, wxTRANSLATE("WhatsApp"), "image/content/whatsapp.png", false,
     {{wxTRANSLATE("Name"), 140}, {wxTRANSLATE("Phone Number"), 140}},
     {"ID", "Name", "Phone Number", "Message", "Datetime", "Type", "Text", "Attachments"}},
};
