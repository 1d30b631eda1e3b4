#include "app/Globales.h"
#include "common/Comun.h"
