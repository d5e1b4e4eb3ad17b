/*
 * Keeps one process-wide TSession, reached through Session(), that holds the instance record and
 * the lists of players, quick views and killers. Each list entry holds a QPointer, so a deleted
 * window reads as null. Most lookups prune null entries first, so callers get only live windows.
 * The record is opened lazily on first use, and the exiting flag only ever goes from false to
 * true.
 */
#include "plugin/ListerSession.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/InstanceRecord.h"
#include "plugin/ListerKiller.h"
#include "windows/main/QuorvistaForm.h"
#include "windows/quick/QuorvistaQuiqForm.h"

namespace qv {
namespace {

// Pairs a window with the endpoint id that other processes use to address it.
template <typename W> struct TEntry {
    QPointer<W> window;
    std::uint32_t id = 0;
};

// Held for the life of the process: freed by nobody (never at the process's end, where the
// toolkit is no longer to be touched).
struct TSession {
    std::unique_ptr<TInstanceRecord> record;
    bool recordTried = false;
    bool exiting = false;
    std::vector<TEntry<ZIDezeZeva>> players;
    std::vector<TEntry<TAShowQuiqForm>> quickViews;
    std::vector<QPointer<TListerKiller>> killers;
};

TSession& Session() {
    // Created on the first call; every later call returns the same object.
    static TSession* session = new TSession;
    return *session;
}

// Drops the entries whose window is gone.
template <typename E> void Prune(std::vector<E>& list) {
    std::erase_if(list, [](const E& e) {
        // TEntry has a window member; the killers list holds bare QPointers, which are tested
        // directly.
        if constexpr (requires { e.window; })
            return e.window.isNull();
        else
            return e.isNull();
    });
}

} // namespace

TInstanceRecord* SessionRecord() {
    TSession& s = Session();
    // The open is tried once: a refusal is reported once, and every later call returns null.
    if (!s.recordTried) {
        s.recordTried = true;
        std::string error;
        s.record = TInstanceRecord::Open(&error);
        if (!s.record) std::fprintf(stderr, "Quorvista: %s; the player cannot be shared\n", error.c_str());
    }
    return s.record.get();
}

void AddListerPlayer(ZIDezeZeva* form, std::uint32_t id) {
    Prune(Session().players);
    Session().players.push_back({form, id});
}

ZIDezeZeva* ListerPlayerById(std::uint32_t id) {
    Prune(Session().players);
    for (const auto& e : Session().players)
        if (id != 0 && e.id == id) return e.window;
    return nullptr;
}

std::vector<ZIDezeZeva*> ListerPlayers() {
    Prune(Session().players);
    std::vector<ZIDezeZeva*> out;
    for (const auto& e : Session().players)
        out.push_back(e.window);
    return out;
}

std::uint32_t ListerPlayerId(const ZIDezeZeva* form) {
    // Does not prune; it returns 0 when the form is not listed.
    for (const auto& e : Session().players)
        if (e.window == form) return e.id;
    return 0;
}

void AddQuickView(TAShowQuiqForm* view, std::uint32_t id) {
    Prune(Session().quickViews);
    Session().quickViews.push_back({view, id});
}

TAShowQuiqForm* QuickViewById(std::uint32_t id) {
    Prune(Session().quickViews);
    for (const auto& e : Session().quickViews)
        if (id != 0 && e.id == id) return e.window;
    return nullptr;
}

TAShowQuiqForm* FindQuickView(const QWidget* widget) {
    Prune(Session().quickViews);
    for (const auto& e : Session().quickViews)
        if (widget && e.window.data() == widget) return e.window;
    return nullptr;
}

std::vector<TAShowQuiqForm*> QuickViews() {
    Prune(Session().quickViews);
    std::vector<TAShowQuiqForm*> out;
    for (const auto& e : Session().quickViews)
        out.push_back(e.window);
    return out;
}

void AddKiller(TListerKiller* killer) {
    Prune(Session().killers);
    Session().killers.emplace_back(killer);
}

TListerKiller* KillerById(std::uint32_t id) {
    Prune(Session().killers);
    // As with players, id 0 never matches.
    for (const auto& k : Session().killers)
        if (id != 0 && k->Id() == id) return k;
    return nullptr;
}

TListerKiller* FindKiller(const QWidget* widget) {
    Prune(Session().killers);
    // Matches by address only, so a pointer to a killer that is gone finds nothing.
    for (const auto& k : Session().killers)
        if (widget && k.data() == widget) return k;
    return nullptr;
}

TListerKiller* KillerOfViewer(const QWidget* form) {
    Prune(Session().killers);
    for (const auto& k : Session().killers)
        if (form && k->Viewer() == form) return k;
    return nullptr;
}

bool HostExiting() {
    return Session().exiting;
}

void SetHostExiting() {
    // Nothing resets the flag afterwards.
    Session().exiting = true;
}

} // namespace qv
