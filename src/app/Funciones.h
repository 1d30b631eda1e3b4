#pragma once

// The module Funciones of the application shell, one header per concern: the start-up
// checks, the database file, messages, the error report, the mouse pointer, the progress
// window, the open-file dialog, shell and help.
#include "app/Arranque.h"
#include "app/BaseDatos.h"
#include "app/DialogoAbrir.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "app/Trabajando.h"
