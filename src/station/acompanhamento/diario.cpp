/*
 * Writes a box result or a station event in two forms, a text line of name=value fields and a JSON
 * object. For the text, campo adds one field at a time and valor quotes it where needed; an empty
 * value shows as "-", and linhaDe and peso turn zero into an empty value so that it shows the same
 * way. The JSON keeps plain numbers and empty strings. Event kinds have one name table per form,
 * while label outcomes share nomeEtiqueta. No state is kept between calls.
 */
#include "station/acompanhamento/diario.h"

#include <algorithm>

namespace station {

namespace {

// A value of the text line: bare when it is one word, else quoted with `"` and `\`
// escaped, so that a line can be split into its fields again.
QString valor(const QString& texto) {
    // "=" forces quotes as well, since a bare one inside a value would look like the start of
    // another field.
    const bool simples = !texto.isEmpty() && std::none_of(texto.begin(), texto.end(), [](QChar c) {
        return c.isSpace() || c == u'"' || c == u'\\' || c == u'=';
    });
    if (simples)
        return texto;
    QString citado = texto;
    // Backslashes are doubled first; the other way round, those added before the quotes would be
    // doubled too. The text a"b comes out as "a\"b".
    citado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + citado + u'"';
}

// The leading space separates the field from what stands before it, so a line has to open with a
// bare word. The name is written unquoted and must hold no space or "=".
QString campo(const char* nome, const QString& texto) {
    return u' ' + QString::fromLatin1(nome) + u'=' +
           valor(texto.isEmpty() ? QStringLiteral("-") : texto);
}

QString linhaDe(double id) {
    // Fixed notation with no decimals writes 1234567 in full, where the default format would give
    // 1.23457e+06.
    return id == 0 ? QString() : QString::number(id, 'f', 0);
}

QString peso(double quilos) {
    return quilos == 0 ? QString() : QString::number(quilos, 'f', 3);
}

QString nomeTipo(EventoEstacao::Tipo tipo) {
    // There is no default case, so a compiler can warn about a kind added without a name; the
    // return after the switch serves a value outside the enumeration.
    switch (tipo) {
    case EventoEstacao::Tipo::Inicio:
        return QStringLiteral("inicio");
    case EventoEstacao::Tipo::Parada:
        return QStringLiteral("parada");
    case EventoEstacao::Tipo::Reinicio:
        return QStringLiteral("reinicio");
    case EventoEstacao::Tipo::DispositivoCaiu:
        return QStringLiteral("dispositivo_caiu");
    case EventoEstacao::Tipo::DispositivoVoltou:
        return QStringLiteral("dispositivo_voltou");
    }
    return QString();
}

// The JSON names; a new kind needs an entry here and in nomeTipo.
QString nomeEvento(EventoEstacao::Tipo tipo) {
    switch (tipo) {
    case EventoEstacao::Tipo::Inicio:
        return QStringLiteral("start");
    case EventoEstacao::Tipo::Parada:
        return QStringLiteral("stop");
    case EventoEstacao::Tipo::Reinicio:
        return QStringLiteral("restart");
    case EventoEstacao::Tipo::DispositivoCaiu:
        return QStringLiteral("device_down");
    case EventoEstacao::Tipo::DispositivoVoltou:
        return QStringLiteral("device_up");
    }
    return QString();
}

} // namespace

QString nomeEtiqueta(EtiquetaCaixa etiqueta) {
    switch (etiqueta) {
    case EtiquetaCaixa::Nenhuma:
        return QStringLiteral("nenhuma");
    case EtiquetaCaixa::Impressa:
        return QStringLiteral("impressa");
    case EtiquetaCaixa::Falhou:
        return QStringLiteral("falhou");
    case EtiquetaCaixa::ErroImpressa:
        return QStringLiteral("erro_impressa");
    case EtiquetaCaixa::ErroFalhou:
        return QStringLiteral("erro_falhou");
    }
    return QString();
}

// The fields up to etiqueta are written even when empty, so their order and number stay the same
// from line to line. The counts are only read here: for them to include this box, it must be
// registered in contagem before the call.
QString textoCaixa(const ResultadoCaixa& caixa, const ContagemCaixas* contagem) {
    QString texto = QStringLiteral("caixa");
    texto += campo("linha", linhaDe(caixa.idLinhaProducao));
    texto += campo("pre_etiqueta", caixa.preEtiqueta);
    texto += campo("produto", caixa.produto);
    texto += campo("peso_liquido", peso(caixa.pesoLiquido));
    texto += campo("resultado",
                   caixa.registrada ? QStringLiteral("registrada") : QStringLiteral("rejeitada"));
    texto += campo("codigo", caixa.codigo);
    texto += campo("texto", caixa.texto);
    texto += campo("numero_caixa", caixa.numeroCaixa);
    texto += campo("etiqueta", nomeEtiqueta(caixa.etiqueta));
    if (contagem) {
        texto += campo("registradas_dia", QString::number(contagem->totaisDia().registradas));
        texto += campo("rejeitadas_dia", QString::number(contagem->totaisDia().rejeitadas));
    }
    return texto;
}

QJsonObject jsonCaixa(const ResultadoCaixa& caixa, const ContagemCaixas* contagem) {
    QJsonObject o;
    o.insert(QStringLiteral("event"), QStringLiteral("box"));
    o.insert(QStringLiteral("line"), caixa.idLinhaProducao);
    o.insert(QStringLiteral("pre_label"), caixa.preEtiqueta);
    o.insert(QStringLiteral("product"), caixa.produto);
    // The weight goes in unrounded: 12.3456 stays so here, while the text line shows 12.346.
    o.insert(QStringLiteral("net_weight_kg"), caixa.pesoLiquido);
    o.insert(QStringLiteral("booked"), caixa.registrada);
    o.insert(QStringLiteral("code"), caixa.codigo);
    o.insert(QStringLiteral("text"), caixa.texto);
    o.insert(QStringLiteral("box_number"), caixa.numeroCaixa);
    o.insert(QStringLiteral("label"), nomeEtiqueta(caixa.etiqueta));
    if (contagem) {
        o.insert(QStringLiteral("day_booked"), contagem->totaisDia().registradas);
        o.insert(QStringLiteral("day_rejected"), contagem->totaisDia().rejeitadas);
    }
    return o;
}

QString textoEvento(const EventoEstacao& evento) {
    QString texto = nomeTipo(evento.tipo);
    // Unlike a box's fields, an empty device or reason is left out of the line instead of shown as
    // "-".
    if (!evento.dispositivo.isEmpty())
        texto += campo("dispositivo", evento.dispositivo);
    if (!evento.texto.isEmpty())
        texto += campo("motivo", evento.texto);
    return texto;
}

QJsonObject jsonEvento(const EventoEstacao& evento) {
    QJsonObject o;
    o.insert(QStringLiteral("event"), nomeEvento(evento.tipo));
    if (!evento.dispositivo.isEmpty())
        o.insert(QStringLiteral("device"), evento.dispositivo);
    // The reason is present even when empty, whereas "device" appears only for an event that names
    // one.
    o.insert(QStringLiteral("reason"), evento.texto);
    return o;
}

bool eventoDeAviso(const EventoEstacao& evento) {
    // The kind is not looked at, so whoever creates the event must set falha for it to count as a
    // warning, a device going down included.
    return evento.falha;
}

} // namespace station
