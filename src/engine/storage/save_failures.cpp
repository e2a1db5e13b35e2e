/*
 * Tells the player once that saving fails and sends repeats to the log. If no listener is set at
 * the first Report, SetListener delivers the message when one arrives. Reset clears both flags but
 * keeps the listener, so the next failure is announced again.
 */
#include "engine/storage/save_failures.h"

#include "engine/core/log.h"
#include "engine/storage/data_directory.h"

namespace engine {

SaveFailures::Listener SaveFailures::listener_;
const void* SaveFailures::owner_ = nullptr;
bool SaveFailures::reported_ = false;
bool SaveFailures::delivered_ = false;

std::string SaveFailures::Message() {
    return "YOUR PROGRESS CANNOT BE SAVED!\nCheck that this folder is writable and not full:\n" +
           DataDirectory::Path();
}

void SaveFailures::Report(std::string_view what) {
    if (reported_) {
        Log::Write("still not saved: " + std::string(what));
        return;
    }
    reported_ = true;
    Log::Notice("zunder: cannot save " + std::string(what) + " in " + DataDirectory::Path() +
                "; the game goes on, but what you do now is not kept");
    if (listener_) {
        // Set before the call, so a Report made from inside the listener is only logged.
        delivered_ = true;
        listener_(Message());
    }
}

void SaveFailures::SetListener(const void* owner, Listener listener) {
    owner_ = owner;
    listener_ = std::move(listener);
    if (reported_ && !delivered_ && listener_) {
        delivered_ = true;
        listener_(Message());
    }
}

void SaveFailures::ClearListener(const void* owner) {
    // If B has replaced A as owner, a late call from A leaves B's listener in place.
    if (owner != owner_) return;
    owner_ = nullptr;
    listener_ = nullptr;
}

bool SaveFailures::Reported() {
    return reported_;
}

void SaveFailures::Reset() {
    reported_ = false;
    delivered_ = false;
}

}  // namespace engine
