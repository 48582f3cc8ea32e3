#include "PortraitArt.h"
