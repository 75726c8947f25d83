/*
 * Supplies an empty MarkRunning, so callers need no platform check.
 */
#include "RunningMark.h"

void MarkRunning() {}
