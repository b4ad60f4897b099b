#include "toolkit/behaviours/Behaviours.h"
