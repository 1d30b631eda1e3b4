-- Rows the program needs in every database: its version and the request types.
-- The code tables (provinces, municipalities, products, documents ...) hold the regulator's
-- reference data, which comes apart from the program: the build loads them from datos/*.tsv.

INSERT INTO VERSIONES (VERSION_EXE) VALUES ('4.0.0');

INSERT INTO TIPOS_SOLICITUDES (C_TIPO_SOLICITUD, D_TIPO_SOLICITUD) VALUES
    ('1', 'Solicitud de Inscripción de Operador'),
    ('2', 'Solicitud de Reconocimiento de API'),
    ('3', 'Solicitud de Reconocimiento de Uniones de APIs');
