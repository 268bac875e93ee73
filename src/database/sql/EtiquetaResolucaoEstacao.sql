-- The Zebra printer resolution of a workstation: "1" 203 dpi, "2" 300 dpi, "3" 600 dpi.
select resolucao_impressora_zebra
  from norva_pcp.parametro_balanca
 where codigo_empresa = :codigo_empresa
   and estacao        = :estacao
