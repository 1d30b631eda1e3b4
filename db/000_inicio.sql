-- The program's schema is built by the scripts of this folder, in name order.

-- Saved queries: named statements run with bound parameters (see ConsultasGuardadas.h).
CREATE TABLE CONSULTAS_GUARDADAS (
    NOMBRE TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    SQL    TEXT NOT NULL
);
