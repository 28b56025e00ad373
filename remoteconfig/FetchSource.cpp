/*
 * Turns a fetch source into its enumerator's name, and any number outside the enum into "Unknown".
 */
#include "remoteconfig/FetchSource.h"

const char* ToString(FetchSource source) {
  switch (source) {
    case FetchSource::StaticValue:
      return "StaticValue";
    case FetchSource::RemoteValue:
      return "RemoteValue";
    case FetchSource::DefaultValue:
      return "DefaultValue";
  }
  return "Unknown";
}
