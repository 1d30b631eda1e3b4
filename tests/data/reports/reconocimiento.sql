-- Two recognition requests: 30 of a grouping (type 2), 31 of a union (type 3), each with its
-- holder in a two-word province, a representative, a notification address and documents.
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, F_SOLICITUD, C_PRODUCTO,
    T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT, T_APE2_TIT, T_DOMICILIO_TIT, T_CODPOS_TIT,
    T_TELEFONO_TIT, T_FAX_TIT, T_EMAIL_TIT, C_PROVINCIA, C_MUNICIPIO, T_NOMBRE_REP, T_APE1_REP,
    T_APE2_REP, T_CIFNIF_REP) VALUES
    (330, 30, '2', '2016-02-05', '1001', 'G21000001', 'AGRUPACION OLIVARERA DEL SUR', NULL,
     NULL, 'Avenida del Olivo 3', '21400', '959222333', '959222334', 'api@ejemplo.es', 21, 41,
     'ANA', 'PEREZ', 'RUIZ', '11111111H'),
    (331, 31, '3', '2017-11-23', '2001', 'G41000002', 'UNION', 'DE', 'ARROCERAS',
     'Plaza Mayor 1', '41012', '954333444', NULL, 'union@ejemplo.es', 41, 38, NULL, NULL, NULL,
     NULL);

INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, T_DOMICILIO_NOT,
    T_CODPOS_NOT, T_TELEFONO_NOT, T_FAX_NOT, T_EMAIL_NOT) VALUES
    (30, 41, 38, 'Apartado 15', '41013', '954000001', '954000002', 'avisos@ejemplo.es');

-- A union's fifth document, numbered 5 in its own skeleton.
INSERT INTO ESQUELETOS_DOCS (C_TIPO_SOLICITUD, C_TIPOOPER, C_DOCUMENTO, N_ORDEN, L_OBLIGATORIO,
    L_ACTIVO, T_API) VALUES ('3', '6', 54, 5, 'N', 'S', 'N');

-- 30: documents 1, 2, 4 and 5 presented, 3 kept without a date, one outside the skeleton.
-- 31: its 1 and 4, its fifth, and a grouping's document its skeleton does not list.
INSERT INTO SOL_DOCUMENTOS (CI_SOLICITUD, C_DOCUMENTO, F_PRESENTACION) VALUES
    (30, 40, '2016-01-10'), (30, 41, '2016-01-10'), (30, 42, NULL), (30, 43, '2016-01-11'),
    (30, 44, '2016-01-12'), (30, 99, '2016-01-12'),
    (31, 50, '2017-10-01'), (31, 53, '2017-10-02'), (31, 54, '2017-10-03'),
    (31, 41, '2017-10-03');
