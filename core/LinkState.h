#pragma once

#include <QString>

namespace amarel {

// The link to the partner, in this order; it has no stored form.
enum class LinkState { offline, connecting, waiting, connected };

inline QString toText(LinkState state) {
    switch (state) {
    case LinkState::offline:
        return QStringLiteral("offline");
    case LinkState::connecting:
        return QStringLiteral("connecting");
    case LinkState::waiting:
        return QStringLiteral("waiting");
    case LinkState::connected:
        return QStringLiteral("connected");
    }
    return {};
}

} // namespace amarel
