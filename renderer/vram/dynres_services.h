// What the dynamic-resolution entries use of the host shell: the host's
// records of the statistics and the ledger that the entries fill.
#pragma once

#include "host/present/dynres.h"
