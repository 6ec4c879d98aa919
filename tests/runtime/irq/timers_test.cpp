#include "irq_test_env.h"
