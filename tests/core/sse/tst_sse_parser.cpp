/*
 * Drives SseParser with byte chunks and checks which events it dispatches, the chunk that
 * completes each one, and when it reports a malformed stream. Every case goes through run(), which
 * feeds its chunks in order to a single parser. Line breaks, event names and UTF-8 characters
 * split across chunks must therefore be carried inside the parser from one feed() call to the
 * next. Broken input, meaning bad UTF-8 or a line or block past kMaxBytes, must yield no events
 * and set the malformed flag. reset() must then bring the parser back to a clean state for the
 * next connection.
 */
#include <QtTest>

#include "core/sse/sse_parser.h"

// Registers QByteArrayList as a metatype so it can serve as a QTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(QByteArrayList)

namespace {

// Feeds the chunks one by one and writes each event as "<chunk index>|<event>|<data>", so a case
// shows both what was dispatched and which chunk completed it.
QStringList run(SseParser& parser, const QByteArrayList& chunks, bool* malformed = nullptr) {
  QStringList out;
  for (int i = 0; i < chunks.size(); ++i) {
    const SseParser::Fed fed = parser.feed(chunks.at(i));
    // The flag is only ever set here, never cleared, so one malformed chunk makes the whole run
    // report true. With a null pointer the report is ignored.
    if (malformed && fed.malformed) *malformed = true;
    for (const SseMessage& m : fed.messages)
      out << QString::number(i) + QLatin1Char('|') + m.event + QLatin1Char('|') + m.data;
  }
  return out;
}

}  // namespace

class TestSseParser : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void parsesBlocks_data() {
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QStringList>("events");

    // The second block has no event line and comes out as "message", so a name does not outlive
    // the dispatch of its block.
    QTest::newRow("named event, then an unnamed block is a message")
        << QByteArrayList{"event: wms-event\ndata: {\"title\":\"t\"}\n\ndata: x\n\n"}
        << QStringList{"0|wms-event|{\"title\":\"t\"}", "0|message|x"};
    QTest::newRow("data lines joined with a line feed")
        << QByteArrayList{"data: a\ndata: b\n\n"} << QStringList{"0|message|a\nb"};
    // Only one leading space is stripped: "data:  x" keeps its second space and gives " x" as the
    // third line.
    QTest::newRow("one optional space after the colon")
        << QByteArrayList{"data:x\ndata: x\ndata:  x\n\n"} << QStringList{"0|message|x\nx\n x"};
    QTest::newRow("comments and blank lines without data change nothing")
        << QByteArrayList{":keep-alive\n\n\n: another\ndata: 1\n\n"} << QStringList{"0|message|1"};
    QTest::newRow("a dataless block keeps its name for the next one")
        << QByteArrayList{"event: ping\n\ndata: z\n\n"} << QStringList{"0|ping|z"};
    QTest::newRow("the last event line wins")
        << QByteArrayList{"event: a\nevent: b\ndata: 1\n\n"} << QStringList{"0|b|1"};
    QTest::newRow("other fields are ignored")
        << QByteArrayList{"id: 42\nretry: 10\nfoo\ndata: 1\n\n"} << QStringList{"0|message|1"};
    QTest::newRow("a field without a colon has an empty value")
        << QByteArrayList{"data\n\n"} << QStringList{"0|message|"};
    QTest::newRow("only the first colon splits")
        << QByteArrayList{"data: a:b: c\n\n"} << QStringList{"0|message|a:b: c"};
    QTest::newRow("field names are case-sensitive")
        << QByteArrayList{"Event: x\nDATA: y\ndata: z\n\n"} << QStringList{"0|message|z"};
    // "data: 2\r\r" shows that two bare CRs form a line end followed by a blank line.
    QTest::newRow("CRLF and CR end lines too")
        << QByteArrayList{"event: e\r\ndata: 1\r\n\r\ndata: 2\r\rdata: 3\n\n"}
        << QStringList{"0|e|1", "0|message|2", "0|message|3"};
    // Chunk 3 is a lone "\n" that makes the blank line after ":1}\n", so the event is tagged 3.
    // The name is assembled across chunks 0 and 1, and the JSON value across chunks 1 and 2.
    QTest::newRow("a block is dispatched by the chunk that holds its blank line")
        << QByteArrayList{"event: wms-", "event\ndata: {\"a\"", ":1}\n", "\n", "data: 2\n\n"}
        << QStringList{"3|wms-event|{\"a\":1}", "4|message|2"};
    // Trace: chunk 0's CR ends "data: a". Chunk 1's leading LF joins that CR instead of making a
    // blank line, and its CR ends "data: b". In chunk 2 the LF joins that CR and the following CR
    // is the blank line, so dispatch happens at index 2. Chunk 3's LF joins that last CR and adds
    // nothing.
    QTest::newRow("CR ending one chunk and LF starting the next are one line break")
        << QByteArrayList{"data: a\r", "\ndata: b\r", "\n\r", "\n"}
        << QStringList{"2|message|a\nb"};
    // The first chunk ends inside a multi-byte character. Its bytes must be held until chunk 1
    // completes them instead of being flagged as malformed.
    QTest::newRow("a character split across chunks")
        << QByteArrayList{"data: \xe4\xbb", "\x93\xe5\xba\x93\n\n"}
        << QStringList{QStringLiteral("1|message|仓库")};
    QTest::newRow("a four-byte character split three ways")
        << QByteArrayList{"data: \xf0", "\x9f\x93", "\xa6\n\n"}
        << QStringList{QStringLiteral("2|message|\U0001F4E6")};
    // The second data line ends but no blank line follows it, so only the first block is
    // dispatched.
    QTest::newRow("a final line without a blank line is not an event")
        << QByteArrayList{"data: 1\n\ndata: 2\n"} << QStringList{"0|message|1"};
  }
  void parsesBlocks() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(QStringList, events);
    SseParser parser;
    bool malformed = false;
    QCOMPARE(run(parser, chunks, &malformed), events);
    // Every valid case must also leave the malformed flag unset.
    QVERIFY(!malformed);
  }

  void malformedUtf8BreaksTheStream_data() {
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::newRow("invalid byte") << QByteArrayList{"data: \xff\n\n"};
    QTest::newRow("overlong encoding") << QByteArrayList{"data: \xc0\xaf\n\n"};
    // The ASCII byte only arrives in the next chunk, so the error can only be seen after the lead
    // byte has been held across feed() calls.
    QTest::newRow("lead byte followed by ASCII") << QByteArrayList{"data: \xe4", "a\n\n"};
    QTest::newRow("lone surrogate") << QByteArrayList{"data: \xed\xa0\x80\n\n"};
  }
  void malformedUtf8BreaksTheStream() {
    QFETCH(QByteArrayList, chunks);
    SseParser parser;
    bool malformed = false;
    // Nothing is dispatched, not even the block that the closing "\n\n" would otherwise complete.
    QCOMPARE(run(parser, chunks, &malformed), QStringList{});
    QVERIFY(malformed);

    // A new connection starts clean.
    parser.reset();
    malformed = false;
    // run() counts chunks per call, so the index restarts at 0 after the reset.
    QCOMPARE(run(parser, {"data: ok\n\n"}, &malformed), QStringList{"0|message|ok"});
    QVERIFY(!malformed);
  }

  void sizeCap_data() {
    // The cap is read from the parser, so the cases scale with whatever kMaxBytes is.
    const qsizetype cap = SseParser::kMaxBytes;
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<bool>("broken");
    const QByteArray data = "data: ";
    QTest::newRow("a line at the cap")
        << QByteArrayList{data + QByteArray(cap - data.size(), 'x') + "\n\n"} << false;
    QTest::newRow("a line over the cap in one chunk")
        << QByteArrayList{data + QByteArray(cap, 'x') + "\n\n"} << true;
    QTest::newRow("a line over the cap, never ended, in small chunks")
        << QByteArrayList(cap / 4096 + 1, QByteArray(4096, 'x')) << true;
    // Three bytes a character: well under the cap in characters, over it in bytes.
    QTest::newRow("a line over the cap in multi-byte text")
        << QByteArrayList{data + QByteArray("\xe4\xbb\x93").repeated(cap / 3 + 1) + "\n\n"} << true;
    QTest::newRow("a block over the cap in short lines")
        << QByteArrayList((cap / 1024) + 1, data + QByteArray(1024, 'x') + "\n") << true;
    QTest::newRow("many blocks under the cap")
        << QByteArrayList((cap / 1024) + 1, data + QByteArray(1024, 'x') + "\n\n") << false;
  }
  // A line or a block beyond the cap breaks the stream instead of growing without bound, and
  // nothing of it is kept.
  void sizeCap() {
    QFETCH(QByteArrayList, chunks);
    QFETCH(bool, broken);
    SseParser parser;
    bool malformed = false;
    const QStringList events = run(parser, chunks, &malformed);
    QCOMPARE(malformed, broken);
    if (broken) {
      QVERIFY(events.isEmpty());
      parser.reset();  // the next connection
      QCOMPARE(run(parser, {"data: ok\n\n"}), QStringList{"0|message|ok"});
    } else {
      QVERIFY(!events.isEmpty());
    }
  }

  void resetDropsTheUnfinishedBlock() {
    SseParser parser;
    // A connection that dies in the middle of a block, a line and a character.
    QCOMPARE(run(parser, {"event: wms-event\ndata: {\"title\":\"cut\"}\ndata: \xe4"}),
             QStringList{});
    // Without the reset, the held partial byte and the stored event name would carry into the next
    // block. The expected "message" name shows that "wms-event" was dropped.
    parser.reset();
    QCOMPARE(run(parser, {"data: {\"title\":\"next\"}\n\n"}),
             QStringList{"0|message|{\"title\":\"next\"}"});
  }
};

QTEST_GUILESS_MAIN(TestSseParser)
#include "tst_sse_parser.moc"
