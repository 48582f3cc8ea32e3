#include "news/CreditsScreen.h"
