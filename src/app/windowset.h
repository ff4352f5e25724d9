// The program's fixed set of windows: created in one order, destroyed in
// the reverse order with the control window last.
#pragma once

#include <QString>
#include <functional>

namespace gs {

// Called with "create" or "destroy" and the window's name as each window of
// the set is made or freed (tests record the order through it).
using WindowSetObserver = std::function<void(const QString& event, const QString& window)>;

void CreateWindowSet(const WindowSetObserver& observer = {});
void DestroyWindowSet(const WindowSetObserver& observer = {});

}  // namespace gs
