#include "Calc.h"
