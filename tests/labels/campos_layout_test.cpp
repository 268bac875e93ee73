/*
 * Checks how label fields become printable text and where that text may be stored. Rows of name
 * and value pairs are joined either into separate lines or into one Unicode string. File names are
 * then tested against files really created in a temporary folder, with a fixed clock so the
 * stamped name is predictable.
 */
#include "labels/layout/arquivo_etiqueta.h"
#include "labels/layout/campos_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using labels::LinhaEtiqueta;

TEST(LinhasDoArquivo, ConsecutiveFieldsOfARecordMakeOneTrimmedLineAndRowsNeverShareOne) {
    const std::vector<LinhaEtiqueta> linhas = {
        {{"X1", "^XA "}, {"X1", "abc  "}, {"X2", "\t dois"}, {"X2_1", "!\r"}, {"X1", "um de novo"}},
        {{"X1", "segunda"}, {"X2", ""}},
    };
    // Trimming follows joining, so the space inside "^XA abc" survives; X2_1 continues X2, while
    // the returning X1 starts a new line and an empty field still yields one.
    EXPECT_EQ(labels::linhasDoArquivo(linhas),
              (QStringList{"^XA abc", "dois!", "um de novo", "segunda", ""}));
    EXPECT_EQ(labels::chaveLinha("X12_3"), "X12");
    EXPECT_EQ(labels::chaveLinha("X12UNICODE"), "X12UNICODE");
}

TEST(LinhasDoArquivo, UnicodeModeJoinsEverythingAndDecodesTheHexadecimalColumns) {
    const std::vector<LinhaEtiqueta> linhas = {
        {{"X1", "^FD"}, {"X1UNICODE", "4100E700"}, {"X1", " "}},
        {{"X1", "^FD"}, {"x1unicode", "4100E7"}},
    };
    // Hex is UTF-16 with the low byte first: 4100 is A, E700 is ç. The second row's incomplete E7
    // is dropped.
    EXPECT_EQ(labels::textoUnicode(linhas), QStringLiteral("^FDAç ^FDA"));
}

TEST(NomeArquivoEtiqueta, TheBoxNumberThenTimeStampedNamesThenNone) {
    QTemporaryDir pasta;
    const QDateTime instante(QDate(2026, 3, 2), QTime(14, 5, 9));
    const auto agora = [&] { return instante; };
    const QString base = QDir(pasta.path()).filePath("etiqueta_123");
    EXPECT_EQ(labels::nomeArquivoEtiqueta(pasta.path(), "123", agora), base);

    QFile(base).open(QIODevice::WriteOnly);
    EXPECT_EQ(labels::nomeArquivoEtiqueta(pasta.path(), "123", agora), base + "020326_14_05_09");

    QFile(base + "020326_14_05_09").open(QIODevice::WriteOnly);
    // With both candidate names taken, it throws instead of returning an existing file.
    EXPECT_THROW(labels::nomeArquivoEtiqueta(pasta.path(), "123", agora), std::runtime_error);

    // A box number cannot lead the file out of the folder.
    const QString estranho = labels::nomeArquivoEtiqueta(pasta.path(), "../../x y/\n", agora);
    EXPECT_EQ(QFileInfo(estranho).absolutePath(), QFileInfo(pasta.path()).absoluteFilePath());
    // Each unsafe character becomes one underscore: six for "../../", one for the space, two for
    // the slash and line feed.
    EXPECT_EQ(QFileInfo(estranho).fileName(), "etiqueta_______x_y__");
}

TEST(NomeArquivoEtiqueta, TheFolderIsMadePrivateAndAForeignOneIsRefused) {
    QTemporaryDir pasta;
    const QString privada = QDir(pasta.path()).filePath("etiquetas");
    labels::prepararPastaPrivada(privada);
    EXPECT_EQ(QFileInfo(privada).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                   QFile::WriteOther | QFile::ExeOther),
              QFileDevice::Permissions());
    // A link in the folder's place is not followed.
    const QString link = QDir(pasta.path()).filePath("link");
    ASSERT_TRUE(QFile::link(privada, link));
    EXPECT_THROW(labels::prepararPastaPrivada(link), std::runtime_error);
}

} // namespace
