// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <functional>

namespace amarel {

class Profile;

// The program's intents as seen from other processes: the live activity's buttons and
// desktop shortcuts (`amarel --intent heartbeat|speaker`).

// The bus name of a profile's instance: "org.amarel.Amarel" for the standard profile; another
// profile's adds a short hash of its directory, so instances of two profiles never fight
// over one name.
QString instanceBusName(const Profile& profile);

// Offers SendHeartbeat, ToggleSpeaker and Perform(name) on the session bus under the
// current profile's bus name; each performs its intent in this process. False (logged) when
// there is no session bus or another instance holds the name.
bool publishIntents();

// What a later launch of the same profile asks of the running window: to show itself, or to
// open a URL (a join link); and what the tray's Quit asks of it. Set before publishIntents().
void setInstanceRequests(std::function<void()> show, std::function<void(const QString&)> open,
                         std::function<void()> quit = {});

// Hands `url` (when empty, "show the window") to the current profile's running instance:
// true when it took it.
bool handToRunningInstance(const QString& url);

// Performs the intent "heartbeat" or "speaker" in the running instance of the current
// profile. Returns the exit status for the command line: 0 when delivered, 1 when no
// instance runs or the call failed, 2 for an unknown intent name; says why on the standard
// error.
int runIntentCommand(const QString& name);

} // namespace amarel
