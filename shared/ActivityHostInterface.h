// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The live-activity host's place on the session bus, shared by the host (amarel-widget)
// and the program's client.
//   Request(s attributes, s content) -> s id      records as their JSON encoding
//   Update(s id, s content)
//   End(s id, b immediate)                        immediate: dismissed at once, else ended
//   Dismiss(s id)                                 the user's dismissal
//   List() -> aa{sv}                              {"id", "attributes", "content", "state"}
//   property b ActivitiesEnabled                  the user's switch (read-write)
//   signals StateChanged(s id, s state), ContentChanged(s id, s content),
//           ActivitiesEnabledChanged(b enabled)
namespace amarel::activityhost {

inline constexpr QLatin1StringView serviceName{"org.amarel.Widget"};
inline constexpr QLatin1StringView objectPath{"/org/amarel/Widget"};
inline constexpr QLatin1StringView interfaceName{"org.amarel.Widget.Activities"};

inline constexpr QLatin1StringView stateActive{"active"};
inline constexpr QLatin1StringView stateEnded{"ended"};
inline constexpr QLatin1StringView stateDismissed{"dismissed"};

inline constexpr QLatin1StringView errorDisabled{"org.amarel.Widget.Error.Disabled"};
inline constexpr QLatin1StringView errorInvalidRecord{"org.amarel.Widget.Error.InvalidRecord"};
inline constexpr QLatin1StringView errorUnknownActivity{"org.amarel.Widget.Error.UnknownActivity"};
inline constexpr QLatin1StringView errorNotActive{"org.amarel.Widget.Error.NotActive"};

} // namespace amarel::activityhost
