-- Oracle built-ins that statements stored in the database (label layouts) rely on.

-- The one-row table of "SELECT ... FROM dual".
CREATE TABLE public.dual (
    dummy varchar(1) PRIMARY KEY CHECK (dummy = 'X')
);
INSERT INTO public.dual VALUES ('X');
GRANT SELECT ON public.dual TO PUBLIC;

-- TO_CHAR(number, format, 'NLS_NUMERIC_CHARACTERS=''dg''') of field-list layouts: D and
-- G take the decimal and group characters given there; the other format elements are
-- PostgreSQL's own (which are Oracle's for the masks layouts use).
CREATE FUNCTION public.to_char(valor numeric, formato text, nls text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    caracteres text := substring(nls FROM '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''(..)''');
    texto text;
BEGIN
    IF caracteres IS NULL OR formato !~ '[Dd]|(?<![Ss])[Gg]' THEN
        RETURN pg_catalog.to_char(valor, formato);
    END IF;
    -- Render D and G as '.' and ',' (the C locale's) and then swap in the wanted pair;
    -- a mask that mixes D or G with literal '.' or ',' is not supported.
    texto := pg_catalog.to_char(valor, regexp_replace(regexp_replace(formato, '[Dd]', '.', 'g'),
                                                      '(?<![Ss])[Gg]', ',', 'g'));
    RETURN translate(texto, '.,', caracteres);
END
$$;

CREATE FUNCTION public.to_char(valor double precision, formato text, nls text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT public.to_char(valor::numeric, formato, nls)
$$;
