#include "phone/MobileShell.h"
