/*
** The display records: what the windows show, tick and export, one class per
** category, made by the binding from the backup reader's results.  Texts are
** kept as the reader formatted them.
*/
#ifndef KIND_OBJ_H
#define KIND_OBJ_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include "base/vel_base.h"
#include "domain/kind_table.h"

struct BackupEntry;

// Whether a record was carved out of its database file: deleted there, and
// given back whole or with columns lost.
enum class Recovered : std::uint8_t { No, Whole, Partly };

// What a recovered record says after its leading text: " (Deleted, recovered)"
// or " (Deleted, partly recovered)"; "" for the others.
wxString RecoveredMark(Recovered recovered);

class CallHistory : public VelBase {
public:
    wxString name, address, date, type, duration;
    wxString service; // "Phone", "FaceTime Video", "FaceTime Audio" or an app's id
    Recovered recovered = Recovered::No;
};

class Contact : public VelBase {
public:
    wxString name, organization, department, note, birthday, jobTitle, nickName, creationDate;
    std::vector<std::pair<wxString, wxString>> properties; // (label, value); a label may repeat
    Recovered recovered = Recovered::No;
};

// A file sent with a message: a picture, a video, a voice note, a document.
struct Attachment {
    wxString name, mime;
    wxString path; // readable once DomainIB::PrepareFile made it so; "" when the backup lacks the file
    std::uint64_t size = 0;

    bool IsPicture() const { return mime.StartsWith("image/"); }
};

// A backup holds messages by the hundred thousand and shows a few at a time:
// their texts stay UTF-8, as the reader gives them, and are widened when shown.
struct MessageReaction {
    std::string kind; // "love", "like", …, an emoji, "sticker"
    std::string by;   // the member's name; "" for the device's owner
    std::string date;
};

struct EarlierText {
    std::string text, date;
};

class Message : public VelBase {
public:
    std::string country, service, text, date;
    std::string sender;     // in a group, who wrote a received message
    std::uint64_t type = 0; // nonzero: sent by the device's owner
    bool sideKnown = true;  // false for a partly recovered message whose side was lost
    std::vector<Attachment> attachments;
    std::string guid;
    std::vector<MessageReaction> reactions;
    std::string replyTo;              // the guid of the message a reply answers
    std::vector<EarlierText> edits;   // an edited message's earlier versions, first to last
    std::string kind;                 // "" for text; "audio message", "location", "link", "app", "group event"
    std::string effect;               // "slam", "confetti", … or ""
    std::string latitude, longitude;  // a shared location's, in degrees; "" for others
    std::string deletedDate;          // when a recently deleted message was deleted; "" for others
    bool deleted = false;             // in Recently Deleted, or recovered
    Recovered recovered = Recovered::No;
};

class Sms : public VelBase {
public:
    ~Sms() override;
    wxString phone;   // the counterpart's address as stored
    wxString another; // the counterpart's name, or ""
    std::vector<Message *> messages;
};

class Note : public VelBase {
public:
    wxString create_date, title, body;
    Recovered recovered = Recovered::No;
};

class SafariHistory : public VelBase {
public:
    wxString title, type, url; // type: "bookmark" or "history"
    Recovered recovered = Recovered::No;
};

class Calendar : public VelBase {
public:
    wxString title, location, description, url, start_date, end_date, area, all_day, status;
};

class VoiceMemos : public VelBase {
public:
    wxString name, duration, date, path, size;
    wxString file_name; // the audio's own name, under which it is copied
};

// A visual voicemail message.
class Voicemail : public VelBase {
public:
    wxString date, name, sender, callback, duration, account, transcript, confidence;
    bool heard = false;
    bool deleted = false; // in the phone's trash or its table of messages removed from the inbox
    wxString deletedDate; // when it went to the trash, where the phone says
    Attachment recording; // the AMR file; its path "" when the backup lacks it
    Recovered recovered = Recovered::No;

    // Who called: the name, else the number; a deleted message's mark after it.
    wxString Caller() const;
    // The name with that mark after it, as the exports write it beside the number.
    wxString MarkedName() const;
};

class Photo : public VelBase {
public:
    ~Photo() override;
    wxString file_name, path, size;
    bool deleted = false;          // in Recently Deleted
    wxString deletedDate;          // when it went there, where the phone says
    wxBitmap *thumbnail = nullptr; // owned; set once, when the thumbnail task reported it
    wxImage decoded;               // the thumbnail as the task decoded it; invalid when unreadable
};

using RecordList = std::vector<VelBase *>;

class Device : public VelBase {
public:
    ~Device() override;
    wxString deviceName, lastBackupDate, serialNumber;
    bool encrypted = false;
    bool locked = false;          // encrypted and not yet opened with its password
    bool unfinished = false;      // the backup never reached its end
    bool damaged = false;         // its catalogue cannot be read (in part or whole)
    bool unreadable = false;      // this user may not read its catalogue (not damaged)
    bool empty = false;           // it has no catalogue at all: nothing to read
    wxString folderName;          // the backup folder's own name
    BackupEntry *entry = nullptr; // the reader's entry, not owned
    RecordList *results[kKindCount] = {}; // by category code; null until scanned
    bool withDeleted = true; // whether results hold deleted items (Recently Deleted and recovered rows)
    bool whatsAppElsewhere = false; // WhatsApp is there, its chats in its own backup instead
    bool noVoicemail = false;       // the phone keeps no voicemail at all

    // Frees the results, so that the categories are read again.
    void ForgetResults();
};

// One speech bubble of the conversation view.
class MessageShow : public VelBase {
public:
    int sent = 0;
    int textIndent = 0;
    wxString date;
    int topX = 0, topY = 0;
    int middleX = 0, middleY = 0;
    int middleHeight = 0;
    int topPadding = 10;
    int lineHeight = 0;
    int lineSpacing = 6;
    wxArrayString lines;
    std::vector<int> roles; // what each line is (LineRole)
    bool event = false;     // a group event: its lines across the column, no bubble
    std::vector<wxBitmap> pictures; // the thumbnails of its picture attachments, below the lines
    int bottomX = 0, bottomY = 0;
    wxBitmap *topPiece = nullptr, *middlePiece = nullptr, *bottomPiece = nullptr; // not owned
};

#endif
