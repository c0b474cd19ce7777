#include "Settings.h"

Settings ProgramSettings;
