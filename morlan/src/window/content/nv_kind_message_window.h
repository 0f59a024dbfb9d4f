/*
** One conversation as a column of speech bubbles: received messages on the
** left, sent ones shifted right, each with its date on top and its text
** wrapped at a fixed width.
*/
#ifndef NV_KIND_MESSAGE_WINDOW_H
#define NV_KIND_MESSAGE_WINDOW_H

#include <vector>
#include <wx/scrolwin.h>

#include "domain/kind_obj.h"

class NvKindMessageWindow : public wxScrolled<wxWindow> {
public:
    NvKindMessageWindow() = default;
    ~NvKindMessageWindow() override;

    bool Create(wxWindow *parent, wxWindowID id, const wxPoint &pos, const wxSize &size);

    void ShowConversation(const Sms *conversation);
    void Clear();

    const std::vector<MessageShow *> &Bubbles() const { return bubbles_; }

private:
    void OnPaint(wxPaintEvent &event);

    std::vector<MessageShow *> bubbles_;
    int side_x_ = 2;
    int next_y_ = 20;
    int gap_ = 20;
    wxBitmap *incoming_bottom_ = nullptr, *incoming_center_ = nullptr, *incoming_top_ = nullptr;
    wxBitmap *outgoing_bottom_ = nullptr, *outgoing_center_ = nullptr, *outgoing_top_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(NvKindMessageWindow);
    wxDECLARE_EVENT_TABLE();
};

#endif
