/*
** The voicemail page's player: a row's play cell plays its message inside
** the program and says how far it got; a second click, another row or
** leaving the category stops it.
*/
#include "window/content/nv_recovery_kind_window.h"

#include <cmath>

#include "domain/audio_player.h"
#include "domain/domain_ib.h"
#include "window/content/kind_columns.h"
#include "window/content/nv_item_grid_table.h"
#include "window/content/tg_grid.h"
#include "window/control/nv_progress_bar.h"

namespace {

wxString Clock(double seconds)
{
    const long whole = std::lround(seconds);
    return wxString::Format("%ld:%02ld", whole / 60, whole % 60);
}

} // namespace

void NvRecoveryKindWindow::TogglePlay(int item)
{
    const bool again = item == playing_item_;
    StopPlaying();
    if (again || records_ == nullptr || item < 0 || item >= static_cast<int>(records_->size()))
        return;
    const Voicemail *message = static_cast<const Voicemail *>((*records_)[static_cast<std::size_t>(item)]);
    const wxString &path = message->recording.path;
    // In an encrypted backup the recording is decrypted first, into the private folder.
    if (path.empty() || !DomainIB::PrepareFile(device_, path)) {
        wxBell();
        return;
    }
    if (!player_)
        player_ = std::make_unique<AudioPlayer>([this] { CallAfter(&NvRecoveryKindWindow::ShowPlayPosition); });
    const std::string problem = player_->Play(DecodeAudio(path.ToStdString(wxConvUTF8)));
    if (!problem.empty()) {
        gauge_->SetCaption(wxString::Format(_("Cannot play: %s"), wxString::FromUTF8(problem)));
        return;
    }
    playing_item_ = item;
    ShowPlayPosition();
}

void NvRecoveryKindWindow::StopPlaying()
{
    if (player_)
        player_->Stop();
    if (playing_item_ < 0)
        return;
    item_table_->SetCellText(-1, -1, wxString());
    playing_item_ = -1;
    item_grid_->ForceRefresh();
}

void NvRecoveryKindWindow::ShowPlayPosition()
{
    if (playing_item_ < 0)
        return;
    if (!player_->Playing()) {
        StopPlaying();
        return;
    }
    item_table_->SetCellText(playing_item_, kVoicemailPlayColumn,
                             wxString::FromUTF8("\u25a0 ") + Clock(std::floor(player_->Position())) + " / " +
                                 Clock(std::round(player_->Length())));
    item_grid_->ForceRefresh();
}

void NvRecoveryKindWindow::ShowEmptyNote(int kind)
{
    const bool none = kind == KIND_VOICEMAIL && device_ != nullptr && device_->noVoicemail;
    if (!none) {
        if (empty_note_ != nullptr)
            empty_note_->Hide();
        return;
    }
    if (empty_note_ == nullptr)
        empty_note_ = new wxStaticText(item_grid_->GetGridWindow(), wxID_ANY, _("No voicemail on this phone"));
    const wxSize room = item_grid_->GetGridWindow()->GetClientSize(), size = empty_note_->GetBestSize();
    empty_note_->SetPosition(wxPoint((room.x - size.x) / 2, std::max(20, room.y / 3)));
    empty_note_->Show();
}
