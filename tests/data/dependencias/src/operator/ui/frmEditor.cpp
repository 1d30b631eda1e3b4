#include "operator/Guardar.h"
#include "common/Comun.h"
#include "platform/widgets/Campo.h"
