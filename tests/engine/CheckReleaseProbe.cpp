// Built as a release translation unit would be, to see what TP_CHECK becomes there.
#ifndef NDEBUG
#define NDEBUG
#endif
#include "engine/Check.h"

bool ReleaseCheckEvaluatesItsCondition() {
  bool evaluated = false;
  TP_CHECK((evaluated = true), "a release check must not run its condition");
  return evaluated;
}
