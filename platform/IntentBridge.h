#pragma once

#include <QString>

namespace amarel {

// The program's intents as seen from other processes: the live activity's buttons and
// desktop shortcuts (`amarel --intent heartbeat|speaker`).

// Offers SendHeartbeat, ToggleSpeaker and Perform(name) on the session bus under the
// program's bus name; each performs its intent in this process. False (logged) when there
// is no session bus or another instance holds the name.
bool publishIntents();

// Performs the intent "heartbeat" or "speaker" in the running instance. Returns the exit
// status for the command line: 0 when delivered, 1 when no instance runs or the call
// failed, 2 for an unknown intent name; says why on the standard error.
int runIntentCommand(const QString& name);

} // namespace amarel
