-- Four requests for the export file, one of each kind the file is named after: an operator
-- of kind O (10), a grouping of producers of kind M (11), a grouping's recognition (12) and a
-- union's (13). They hold Nulls, empty texts, accents, blanks around values and empty dates;
-- request 11 has no notification row.
INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD,
    INSCRIPCION_O_MODIFICACION, F_SOLICITUD, F_AUDITORIA, N_CAMPANYA, N_COMPARACION_SIGPAC,
    C_CRITERIO_CONSTITUCION, C_TIPO_PERSONA, T_CIFNIF_TIT, T_NOMBRE_TIT, T_APE1_TIT, T_APE2_TIT,
    T_DOMICILIO_TIT, T_CODPOS_TIT, T_TELEFONO_TIT, T_FAX_TIT, T_EMAIL_TIT, C_PROVINCIA,
    C_MUNICIPIO, C_PROVINCIA_PRE, C_ENTIDAD_CERT, T_API, T_NOMBRE_REP, T_APE1_REP, T_APE2_REP,
    T_CIFNIF_REP, T_CARGO_REP, C_PRODUCTO, L_UNION_MINSUP, L_UNION_MIN50, T_UNION_EXCEDE) VALUES
    (210, 10, '1', 'O', 'A', '2024-03-05', NULL, 2024, 2023, 2, 'J', 'B10101010',
     '  Cooperativa Ñandú  ', NULL, '', 'Camino Viejo, 3 - Cortijo «La Era»', '41005',
     '954000000', NULL, 'coop@ejemplo.es', 41, 5, 41, 'EC1', 'N', 'José', 'Muñoz', 'Peña',
     '12345678Z', 'Presidente', NULL, NULL, NULL, NULL),
    (211, 11, '1', 'M', 'M', '2024-01-15', '2023-11-30', 2023, NULL, NULL, 'J', 'B20202020',
     'Almazara del Río SAT', NULL, NULL, 'Polígono Industrial, nave 4', '29003', NULL,
     '952111111', NULL, 29, 3, 29, 'EC2', 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     NULL),
    (212, 12, '2', NULL, NULL, '2024-02-29', NULL, 2024, 2023, 1, 'J', 'G30303030',
     'Agrupación Olivarera', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 41, 905, NULL, 'EC1',
     NULL, NULL, NULL, NULL, NULL, 'Gerente', '300', NULL, NULL, NULL),
    (213, 13, '3', NULL, '', NULL, NULL, 2025, 2024, 3, 'J', 'G40404040',
     'Unión de Agrupaciones del Sur', NULL, NULL, 'Plaza Mayor 1', '29001', '952000000', NULL,
     'union@ejemplo.es', 29, 3, 29, NULL, NULL, 'Ana', 'Díaz', NULL, '11111111H', 'Secretaria',
     '120', 'S', 'N', 'S');

INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, C_PROVINCIA, C_MUNICIPIO, T_DOMICILIO_NOT,
    T_CODPOS_NOT, T_TELEFONO_NOT, T_FAX_NOT, T_EMAIL_NOT) VALUES
    (10, 41, 12, ' Apartado 15 ', '41012', NULL, '', 'avisos@ejemplo.es'),
    (12, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (13, 29, 803, 'Plaza Mayor 1, 2º', '29001', '952000000', '952000001', NULL);
