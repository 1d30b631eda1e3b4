#include "platform/db/Base.h"
