#include "Events/EventHandler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace Orvax::Engine::Events {

namespace {

// A handler removed while any delivery is running may be the one running, or one a running delivery
// is about to call: it is kept until the outermost delivery has finished.
int deliveriesInProgress = 0;
std::vector<HandlerFunction*> retiredHandlers;

// Live handlers per subscribed object, across every table. Never destroyed: objects deleted during exit
// still ask it.
std::unordered_map<const void*, std::size_t>& HandlersPerTarget()
{
    static auto* counts = new std::unordered_map<const void*, std::size_t>();
    return *counts;
}

void Track(const HandlerFunction* h) { ++HandlersPerTarget()[h->GetTarget()]; }

void Untrack(const HandlerFunction* h)
{
    auto& counts = HandlersPerTarget();
    const auto found = counts.find(h->GetTarget());
    if (found != counts.end() && --found->second == 0)
        counts.erase(found);
}

void Retire(HandlerFunction* h)
{
    Untrack(h);
    if (deliveriesInProgress > 0)
        retiredHandlers.push_back(h);
    else
        delete h;
}

void DeleteRetiredHandlers()
{
    std::vector<HandlerFunction*> retired;
    retired.swap(retiredHandlers);
    for (auto it = retired.rbegin(); it != retired.rend(); ++it)
        delete *it;
}

struct DeliveryScope {
    DeliveryScope() { ++deliveriesInProgress; }
    ~DeliveryScope()
    {
        if (--deliveriesInProgress == 0)
            DeleteRetiredHandlers();
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
};

void RetireAll(EventHandler::HandlerList& list)
{
    while (!list.empty()) {
        Retire(list[list.size() - 1]);
        list.erase_at(list.size() - 1);
    }
}

}  // namespace

EventHandler::~EventHandler() { Destroy(); }

void EventHandler::handle(const Event& e)
{
    auto found = table.find(EventKey(e));
    if (found == table.end() || found->second.empty())
        return;
    // A handler may change this list, or destroy this whole table, while it runs: walk a snapshot and
    // touch nothing of the table afterwards. Short lists (the usual case) are copied without allocating.
    const HandlerList& list = found->second;
    constexpr std::size_t kInline = 8;
    HandlerFunction* inlineCopy[kInline];
    std::vector<HandlerFunction*> heapCopy;
    HandlerFunction* const* snapshot = inlineCopy;
    const std::size_t count = list.size();
    if (count <= kInline) {
        std::copy(list.begin(), list.end(), inlineCopy);
    } else {
        heapCopy.assign(list.begin(), list.end());
        snapshot = heapCopy.data();
    }
    DeliveryScope scope;
    for (std::size_t i = 0; i < count; ++i)
        snapshot[i]->call(e);
}

void EventHandler::Destroy()
{
    for (auto& [key, list] : table)
        RetireAll(list);
    table.clear();
}

void EventHandler::AddHandler(const std::string& key, HandlerFunction* h)
{
    table[key].push_back(h);
    Track(h);
}

void EventHandler::RemoveHandlers(const std::string& key) { RetireAll(table[key]); }

namespace {

void RetireHandlersOf(EventHandler::HandlerList& list, const void* target)
{
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i]->GetTarget() == target) {
            Retire(list[i]);
            list.erase_at(i);
        }
    }
}

}  // namespace

void EventHandler::RemoveHandlersOf(const std::string& key, const void* target)
{
    auto found = table.find(key);
    if (found != table.end())
        RetireHandlersOf(found->second, target);
}

void EventHandler::RemoveAllHandlersOf(const void* target)
{
    for (auto& [key, list] : table)
        RetireHandlersOf(list, target);
}

bool EventHandler::HasHandlersOf(const void* target) { return HandlersPerTarget().contains(target); }

std::size_t EventHandler::GetHandlerCount(const std::string& key) const
{
    auto found = table.find(key);
    return found == table.end() ? 0 : found->second.size();
}

}  // namespace Orvax::Engine::Events
