#pragma once
// What the connectivity watch found on its last check.

enum class NetworkStatus { NotChecked = 0, Available = 1, NotAvailable = 2 };
