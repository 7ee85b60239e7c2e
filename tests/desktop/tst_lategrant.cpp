// A grant the desktop gives later than asked: which one is kept and which are
// let go, whatever the order of asking, stopping and answering.

#include "desktop/LateGrant.h"

#include <QStringList>
#include <QTest>

// Plays scripted sequences of asking, stopping and answering on a LateGrant and checks where the
// grants end up. Each data row is one script with the outcome it must leave: the grants passed to
// the callback, the one still held, and whether an answer is still awaited. Plain strings serve as
// grants, so no desktop is needed.
class TestLateGrant : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grants_data();
    void grants();
};

void TestLateGrant::grants_data()
{
    QTest::addColumn<QStringList>("steps");  // "want", "unwant", or "grant NAME"
    QTest::addColumn<QStringList>("letGo");  // the grants let go, in order
    QTest::addColumn<QString>("held");       // "" when none
    QTest::addColumn<bool>("awaited");

    QTest::newRow("asked, not yet answered") << QStringList{"want"} << QStringList() << "" << true;
    QTest::newRow("granted while wanted") << QStringList{"want", "grant a"} << QStringList() << "a" << false;
    QTest::newRow("let go at the stop") << QStringList{"want", "grant a", "unwant"} << QStringList{"a"} << ""
                                        << false;
    QTest::newRow("stopped before the answer") << QStringList{"want", "unwant", "grant a"} << QStringList{"a"}
                                               << "" << false;
    // Two askings are open, so two answers come: a arrives while wanted and is kept, b finds one
    // already held and goes to the callback.
    QTest::newRow("asked again before the answer: the first kept")
        << QStringList{"want", "unwant", "want", "grant a", "grant b"} << QStringList{"b"} << "a" << false;
    // The last unwant lets a go, and b then arrives unwanted, which gives the order a, b.
    QTest::newRow("asked again, then stopped between the answers")
        << QStringList{"want", "unwant", "want", "grant a", "unwant", "grant b"} << QStringList{"a", "b"} << ""
        << false;
    QTest::newRow("wanted again while held") << QStringList{"want", "grant a", "want"} << QStringList() << "a"
                                             << false;
    QTest::newRow("granted unasked") << QStringList{"grant a"} << QStringList{"a"} << "" << false;
}

void TestLateGrant::grants()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, letGo);
    QFETCH(QString, held);
    QFETCH(bool, awaited);
    QStringList gone;
    LateGrant<QString> grant([&gone](const QString &name) { gone << name; });
    // Any step but want and unwant is a grant, named by the text after the first space: "grant a"
    // gives a.
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("want"))
            grant.want();
        else if (step == QLatin1String("unwant"))
            grant.unwant();
        else
            grant.arrived(step.section(u' ', 1));
    }
    QCOMPARE(gone, letGo);
    // An empty optional becomes "", which the rows use for none held.
    QCOMPARE(grant.held().value_or(QString()), held);
    QCOMPARE(grant.awaited(), awaited);
}

QTEST_APPLESS_MAIN(TestLateGrant)
#include "tst_lategrant.moc"
