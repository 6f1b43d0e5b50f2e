/*
 * Checks the lab settings form without a window: texts and pictures are set straight in the form
 * or through pick() and remove(), then the JSON body, the shown texts or the reported problem is
 * compared. Slots ending in _data fill a table, and Qt Test runs the slot with the same base name
 * once for each of its rows. Each test builds its own form, so the order of the tests does not
 * matter.
 */
#include "models/LabSettingsForm.h"

#include <QJsonObject>
#include <QTest>

class TestLabSettingsForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Numbers as the form shows them when filled from the loaded settings.
    void filledFromSettings()
    {
        LabSettingsModel settings;
        settings.name = "City Lab";
        settings.defaultTax = 18;
        settings.reportHeaderHeight = 99.6;
        settings.notificationReportReady = QString(); // stored empty: stays empty
        const LabSettingsForm form = LabSettingsForm::from(settings);
        // Percentages show two decimals and the height a whole number: 18 reads "18.00" and 99.6
        // rounds to "100". The discount and the receipt text were not set above, so they show what
        // the form gives for settings left alone.
        QCOMPARE(form.texts[LabSettingsForm::tax], "18.00");
        QCOMPARE(form.texts[LabSettingsForm::discount], "20.00");
        QCOMPARE(form.texts[LabSettingsForm::headerHeight], "100");
        QCOMPARE(form.texts[LabSettingsForm::reportReadyTemplate], "");
        QCOMPARE(form.texts[LabSettingsForm::paymentReceiptTemplate], LabSettingsForm::builtInPaymentReceipt());
    }

    void numbersReadForSending_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sent");
        QTest::newRow("letters take the default") << "abc" << 100.0;
        QTest::newRow("blanks around") << " 120 " << 120.0;
        QTest::newRow("negative kept") << "-5" << -5.0;
        QTest::newRow("empty takes the default") << "" << 100.0;
        QTest::newRow("decimal") << "88.5" << 88.5;
        QTest::newRow("not finite takes the default") << "inf" << 100.0;
    }
    void numbersReadForSending()
    {
        QFETCH(QString, text);
        QFETCH(double, sent);
        LabSettingsForm form;
        form.texts[LabSettingsForm::headerHeight] = text;
        QCOMPARE(form.toBody().value("report_header_height").toDouble(), sent);
    }

    // Eighteen keys, texts trimmed; pictures only when picked or removed.
    void bodyHoldsEveryKey()
    {
        LabSettingsForm form;
        form.texts[LabSettingsForm::name] = "  City Lab ";
        const QJsonObject body = form.toBody();
        // With no picture picked or removed the body has 18 keys; a picture adds its own on top,
        // as pictureEntries() shows.
        QCOMPARE(body.size(), 18);
        QCOMPARE(body.value("name").toString(), "City Lab");
        QCOMPARE(body.value("max_discount_percentage").toDouble(), 20.0);
        QVERIFY(!body.contains("logo"));
    }

    // The draft the save sends holds the same body as the form.
    void draftSendsTheFormsBody()
    {
        LabSettingsForm form;
        // Outer blanks, a height that is no number, a picked picture and a removed one each need
        // converting, so the two ways to build the body must convert alike.
        form.texts[LabSettingsForm::name] = " Lab ";
        form.texts[LabSettingsForm::reportReadyTemplate] = "Dear {patient_name} ";
        form.texts[LabSettingsForm::headerHeight] = "letters";
        form.pick(LabSettingsForm::logo, "data:image/png;base64,AAAA");
        form.remove(LabSettingsForm::footerBanner);
        QCOMPARE(form.toDraft().toBody(), form.toBody());
    }

    void pictureEntries_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QStringList>("keys");
        // The keys are in alphabetical order because QJsonObject::keys() returns them sorted.
        // Removing the logo adds one key, removing another picture adds two.
        QTest::newRow("logo") << int(LabSettingsForm::logo) << QStringList{"logo"};
        QTest::newRow("header banner") << int(LabSettingsForm::headerBanner)
                                       << QStringList{"remove_report_header_image", "report_header_image_url"};
        QTest::newRow("footer banner") << int(LabSettingsForm::footerBanner)
                                       << QStringList{"remove_report_footer_image", "report_footer_image_url"};
        QTest::newRow("technician signature") << int(LabSettingsForm::technicianSignature)
                                              << QStringList{"remove_technician_signature", "technician_signature"};
    }
    void pictureEntries()
    {
        QFETCH(int, picture);
        QFETCH(QStringList, keys);
        LabSettingsForm form;
        form.pictures[picture].stored = "https://lab.test/a.png";
        form.remove(LabSettingsForm::Picture(picture));
        QVERIFY(!form.pictures[picture].hasPicture());
        QJsonObject body = form.toBody();
        QStringList extra;
        // Keys that a fresh form sends too are skipped, which leaves just what the removal added.
        for (const QString &key : body.keys())
            if (!LabSettingsForm().toBody().contains(key))
                extra << key;
        QCOMPARE(extra, keys);
        // Removed and then picked again: only the new picture goes.
        form.pick(LabSettingsForm::Picture(picture), "data:image/jpeg;base64,AAAA");
        body = form.toBody();
        QVERIFY(!body.contains("remove_report_header_image"));
        QVERIFY(!body.contains("remove_technician_signature"));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("problem");
        QTest::newRow("blank") << "   " << "This field is required";
        QTest::newRow("no at") << "lab.test" << "Enter a valid email address";
        QTest::newRow("no dot") << "lab@test" << "Enter a valid email address";
        // The dot may stand before the at sign: "a.b@c" passes, while "lab@test" fails for want of
        // a dot.
        QTest::newRow("at and dot anywhere") << "a.b@c" << "";
    }
    void checks()
    {
        QFETCH(QString, email);
        QFETCH(QString, problem);
        LabSettingsForm form;
        // Name and phone are filled so that the email alone can fail; firstProblem() then has a
        // value exactly when the email is wrong.
        form.texts[LabSettingsForm::name] = "Lab";
        form.texts[LabSettingsForm::phone] = "letters are fine";
        form.texts[LabSettingsForm::email] = email;
        QCOMPARE(form.problem(LabSettingsForm::email).value_or(QString()), problem);
        QCOMPARE(form.firstProblem().has_value(), !problem.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLabSettingsForm)
#include "tst_labsettingsform.moc"
