/*
 * Binds the OPC client library at run time and gives its C calls a Qt face. carregar looks up the
 * entry points and keeps them in a Funcoes table. An operation fetches its pointer through
 * entrada, calls it, and lets verificar turn a negative result into FalhaOpc; ConnectOPC alone
 * hands the raw result back. Item values cross the border through paraVariante and deVariante, and
 * file times as one 64-bit number. carregar has to succeed before the operations can work.
 */
#include "station/opc/biblioteca_opc.h"

#include "wtclient.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>

namespace station::opc {

// The pointer types are taken from the declarations in wtclient.h, so a changed signature there is
// picked up here by the compiler. decltype only names the functions, which creates no link-time
// need for the library. A null pointer means the entry point was not resolved.
struct BibliotecaOpc::Funcoes {
    decltype(&::ConnectOPC) ConnectOPC = nullptr;
    decltype(&::AddOPCGroup) AddOPCGroup = nullptr;
    decltype(&::NumberOfOPCItems) NumberOfOPCItems = nullptr;
    decltype(&::GetOPCItemName) GetOPCItemName = nullptr;
    decltype(&::AddOPCItem) AddOPCItem = nullptr;
    decltype(&::ReadOPCItem) ReadOPCItem = nullptr;
    decltype(&::ConvertFileTimeToVBDate) ConvertFileTimeToVBDate = nullptr;
    decltype(&::WriteOPCItem) WriteOPCItem = nullptr;
    decltype(&::RemoveOPCItem) RemoveOPCItem = nullptr;
    decltype(&::RemoveOPCGroup) RemoveOPCGroup = nullptr;
    decltype(&::DisconnectOPC) DisconnectOPC = nullptr;
};

namespace {

template <class F> F resolver(void* biblioteca, const char* nome) {
    // Clears an error left by an earlier call, so that the text read after dlsym belongs to this
    // lookup.
    dlerror();
    void* simbolo = dlsym(biblioteca, nome);
    if (!simbolo) {
        const char* erro = dlerror();
        throw FalhaOpc(erro ? QString::fromLocal8Bit(erro)
                            : QStringLiteral("%1: símbolo nulo").arg(QLatin1String(nome)));
    }
    return reinterpret_cast<F>(simbolo);
}

// The library's entry point, or a failure when it was never resolved (the library is
// missing): the station then records the failure of the step that called it.
template <class F> F entrada(F f, const char* nome) {
    if (!f)
        throw FalhaOpc(
            QStringLiteral("%1 não carregada (%2)").arg(nomeBibliotecaOpc, QLatin1String(nome)));
    return f;
}

// Handles and counts share the return value with the failure code, so only negative results are
// failures: 0 passes, while -1 from AddOPCItem raises "AddOPCItem falhou".
void verificar(qint32 resultado, const char* operacao) {
    if (resultado < 0)
        throw FalhaOpc(QStringLiteral("%1 falhou").arg(QLatin1String(operacao)));
}

QVariant paraVariante(const WTVariant& v) {
    switch (v.type) {
    case WT_VT_STRING:
        // The length is bounded by the array, so a text that fills it without a terminating zero
        // is not read past its end.
        return QString::fromLatin1(v.text, qsizetype(strnlen(v.text, sizeof v.text)));
    case WT_VT_INT:
        return int(v.intValue);
    default:
        // An empty value and a type not handled above both come out as an invalid QVariant; the
        // caller cannot tell them apart.
        return QVariant();
    }
}

WTVariant deVariante(const QVariant& valor) {
    // Zeroes the whole structure; the string branch below relies on this for its terminating zero.
    WTVariant v{};
    if (!valor.isValid() || valor.isNull()) {
        v.type = WT_VT_EMPTY;
    } else if (valor.typeId() == QMetaType::Int) {
        v.type = WT_VT_INT;
        v.intValue = valor.toInt();
    } else {
        // Whatever is neither empty nor exactly an int travels as text, so a double 2.5 is sent as
        // "2.5".
        v.type = WT_VT_STRING;
        // Cut one byte short of the array, so the last byte keeps the zero set above even for a
        // text that is too long.
        const QByteArray texto = valor.toString().toLatin1().left(WT_VARIANT_TEXT_SIZE - 1);
        std::memcpy(v.text, texto.constData(), std::size_t(texto.size()));
    }
    return v;
}

} // namespace

// The table exists from the start with null pointers, so an operation called before carregar
// raises in entrada instead of dereferencing a null funcoes_.
BibliotecaOpc::BibliotecaOpc()
    : funcoes_(std::make_unique<Funcoes>()) {}

// Defined here because unique_ptr needs the complete Funcoes to delete it, and the header only
// declares that type.
BibliotecaOpc::~BibliotecaOpc() = default;

void BibliotecaOpc::carregar(const QString& pasta) {
    const QString caminho = QDir(pasta).filePath(nomeBibliotecaOpc);
    // Tested before dlopen so that an absent file gives the operator's message and not the
    // loader's text.
    if (!QFileInfo(caminho).isFile())
        throw FalhaOpc(QStringLiteral("Ocorreu uma falha na carga da biblioteca dinâmica \"") +
                       nomeBibliotecaOpc + QStringLiteral("\"!"));
    // Never closed: the library stays loaded for the life of the process, and loading it
    // again only finds it.
    void* biblioteca = dlopen(QFile::encodeName(caminho).constData(), RTLD_NOW | RTLD_LOCAL);
    // With RTLD_NOW, a function the library itself needs and cannot bind makes the load fail here,
    // not in the middle of a later call.
    if (!biblioteca) {
        const char* erro = dlerror();
        throw FalhaOpc(erro ? QString::fromLocal8Bit(erro) : caminho);
    }
    // Filled locally and copied to funcoes_ only after the last lookup: if one raises, the
    // previous table stays whole instead of half replaced.
    Funcoes f;
// The one name serves as both the field and the exported symbol, so a field of Funcoes must be
// spelled exactly as the library exports it.
#define STATION_RESOLVER(nome) f.nome = resolver<decltype(f.nome)>(biblioteca, #nome)
    STATION_RESOLVER(ConnectOPC);
    STATION_RESOLVER(AddOPCGroup);
    STATION_RESOLVER(NumberOfOPCItems);
    STATION_RESOLVER(GetOPCItemName);
    STATION_RESOLVER(AddOPCItem);
    STATION_RESOLVER(ReadOPCItem);
    STATION_RESOLVER(ConvertFileTimeToVBDate);
    STATION_RESOLVER(WriteOPCItem);
    STATION_RESOLVER(RemoveOPCItem);
    STATION_RESOLVER(RemoveOPCGroup);
    STATION_RESOLVER(DisconnectOPC);
#undef STATION_RESOLVER
    *funcoes_ = f;
}

// The result is not checked here: a refused connection reaches the caller as -1, and FalhaOpc is
// raised only when the entry point was not resolved.
qint32 BibliotecaOpc::ConnectOPC(const QByteArray& maquina, const QByteArray& servidor,
                                 qint32 bufferizar) {
    return entrada(funcoes_->ConnectOPC, "ConnectOPC")(maquina.constData(), servidor.constData(),
                                                       bufferizar);
}

// taxa and bandaMorta are passed by address, so anything the library stores there lands in the
// caller's variables.
qint32 BibliotecaOpc::AddOPCGroup(qint32 conexao, const QByteArray& grupo, qint32& taxa,
                                  float& bandaMorta) {
    const qint32 g = entrada(funcoes_->AddOPCGroup, "AddOPCGroup")(conexao, grupo.constData(),
                                                                   &taxa, &bandaMorta);
    verificar(g, "AddOPCGroup");
    return g;
}

qint32 BibliotecaOpc::NumberOfOPCItems(qint32 conexao) {
    const qint32 n = entrada(funcoes_->NumberOfOPCItems, "NumberOfOPCItems")(conexao);
    verificar(n, "NumberOfOPCItems");
    return n;
}

QByteArray BibliotecaOpc::GetOPCItemName(qint32 conexao, qint32 indice, qint32 tamanho) {
    // Keeps at least one byte, so a tamanho of 0 or less still gives a usable buffer; the library
    // is told the real buffer size, not tamanho.
    QByteArray nome(qMax(tamanho, 1), '\0');
    verificar(entrada(funcoes_->GetOPCItemName, "GetOPCItemName")(conexao, indice, nome.data(),
                                                                  qint32(nome.size())),
              "GetOPCItemName");
    // Drops the padding after the first zero: "ABC" in a 100-byte buffer comes back as 3 bytes.
    // Without a zero the whole buffer is the name.
    nome.truncate(qsizetype(strnlen(nome.constData(), std::size_t(nome.size()))));
    return nome;
}

qint32 BibliotecaOpc::AddOPCItem(qint32 conexao, qint32 grupo, const QByteArray& item) {
    const qint32 h = entrada(funcoes_->AddOPCItem, "AddOPCItem")(conexao, grupo, item.constData());
    verificar(h, "AddOPCItem");
    return h;
}

// valor and horario are assigned only after the result was checked, so they keep their old
// contents when the read fails. qualidade goes straight to the library and has no such guarantee.
void BibliotecaOpc::ReadOPCItem(qint32 conexao, qint32 grupo, qint32 item, QVariant& valor,
                                quint64& horario, qint32& qualidade) {
    WTVariant v{};
    WTFileTime ft{};
    verificar(
        entrada(funcoes_->ReadOPCItem, "ReadOPCItem")(conexao, grupo, item, &v, &ft, &qualidade),
        "ReadOPCItem");
    valor = paraVariante(v);
    // The two 32-bit halves are joined after widening the high one, as a 32-bit shift would lose
    // it: high 1 and low 5 give 4294967301.
    horario = (quint64(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

double BibliotecaOpc::ConvertFileTimeToVBDate(quint64 horario) {
    // Reverses the joining done in ReadOPCItem: 4294967301 splits into low 5 and high 1.
    const WTFileTime ft{quint32(horario & 0xFFFFFFFFu), quint32(horario >> 32)};
    double data = 0;
    verificar(entrada(funcoes_->ConvertFileTimeToVBDate, "ConvertFileTimeToVBDate")(&ft, &data),
              "ConvertFileTimeToVBDate");
    return data;
}

void BibliotecaOpc::WriteOPCItem(qint32 conexao, qint32 grupo, qint32 item, const QVariant& valor,
                                 qint32 reservado) {
    const WTVariant v = deVariante(valor);
    verificar(entrada(funcoes_->WriteOPCItem, "WriteOPCItem")(conexao, grupo, item, &v, reservado),
              "WriteOPCItem");
}

void BibliotecaOpc::RemoveOPCItem(qint32 conexao, qint32 grupo, qint32 item) {
    verificar(entrada(funcoes_->RemoveOPCItem, "RemoveOPCItem")(conexao, grupo, item),
              "RemoveOPCItem");
}

void BibliotecaOpc::RemoveOPCGroup(qint32 conexao, qint32 grupo) {
    verificar(entrada(funcoes_->RemoveOPCGroup, "RemoveOPCGroup")(conexao, grupo),
              "RemoveOPCGroup");
}

void BibliotecaOpc::DisconnectOPC(qint32 conexao) {
    verificar(entrada(funcoes_->DisconnectOPC, "DisconnectOPC")(conexao), "DisconnectOPC");
}

} // namespace station::opc
