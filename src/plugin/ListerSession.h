// What the library keeps while a file manager hosts it: the instance record, and the windows of
// this process that other copies of the player address by window id (the full players started
// for the file manager's viewer, the quick views, the hidden viewers' stand-ins).
//
// A window id of this process is never sent a request through the command channel: its endpoint
// is served by this very thread, which would be waiting for the reply. Every operation on an id
// therefore asks here first and calls the window directly when it is ours.
//
// Everything here belongs to the host's user-interface thread. Nothing of it is freed when the
// process ends (the host's exit is handled before, HostExit.h).
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace qv {

class TInstanceRecord;
class ZIDezeZeva;
class TAShowQuiqForm;
class TListerKiller;

// The record of this user and desktop, opened at the first call; null when it is refused (the
// reason is said once on standard error).
TInstanceRecord* SessionRecord();

// Full players of this process with their window ids.
void AddListerPlayer(ZIDezeZeva* form, std::uint32_t id);
ZIDezeZeva* ListerPlayerById(std::uint32_t id);
std::vector<ZIDezeZeva*> ListerPlayers();
std::uint32_t ListerPlayerId(const ZIDezeZeva* form);

// Quick views of this process.
void AddQuickView(TAShowQuiqForm* view, std::uint32_t id);
TAShowQuiqForm* QuickViewById(std::uint32_t id);
// The quick view behind a pointer the host hands back, or null when the pointer is no live quick
// view of ours (it may be gone: the host keeps the pointer it was given).
TAShowQuiqForm* FindQuickView(const QWidget* widget);
std::vector<TAShowQuiqForm*> QuickViews();

// The hidden viewers' stand-ins of this process.
void AddKiller(TListerKiller* killer);
TListerKiller* KillerById(std::uint32_t id);
TListerKiller* FindKiller(const QWidget* widget);
// The stand-in of a viewer form, when it has one already.
TListerKiller* KillerOfViewer(const QWidget* form);

// Set once the host began to exit: the windows close without handing anything back to it.
bool HostExiting();
void SetHostExiting();

} // namespace qv
