#pragma once

#include <QString>

namespace os {
class DeliveryLockUnusable;
}

// The notice of a link folder whose lock file cannot serve a delivery: the file, what stands in
// the way as it happened (another user's file this user may not open, naming that user;
// something that is no lock file of ours; a refusal of the system), and what to do. Nothing was
// delivered or marked.
QString AvisoBloqueoInutilizable(const os::DeliveryLockUnusable& Error);
