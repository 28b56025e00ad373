/*
 * Gives a lock state's name as text; a value outside the enumerators yields "unknown".
 */
#include "state/LockStatus.h"

const char* ToString(LockStatus s) {
  switch (s) {
    case LockStatus::locked:
      return "locked";
    case LockStatus::ads:
      return "ads";
    case LockStatus::unlocked:
      return "unlocked";
  }
  return "unknown";
}
