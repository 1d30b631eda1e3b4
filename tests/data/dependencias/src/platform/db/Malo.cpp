#include "platform/db/Base.h"
#include "app/Globales.h"
