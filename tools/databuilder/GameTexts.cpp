// The game's texts in its twelve languages (GameLanguages.h), one row a key, in the order
// Arabic, Chinese, English, French, German, Italian, Japanese, Korean, Portuguese, Russian,
// Spanish, Turkish. Short words a child reads at a glance; the Arabic rows carry no punctuation,
// since its lines are shaped and mirrored whole.

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/databuilder/GameLanguages.h"
#include "tools/databuilder/GameTournaments.h"

namespace databuilder
{
namespace gametexts
{
// A language's own name, the same in every language's file.
GameText OwnName(const char* key, const char* name)
{
    // The one name is written twelve times, once for each column of the table. If a language is
    // added, this list has to grow with it, since the plain language rows get no later filling.
    // With the key "fr" and the name "Français", the Turkish column says "Français" just as the
    // French one does, so someone who cannot read the language now shown can still pick out their
    // own. Named starts from such a row too and then writes over some of its columns.
    return GameText{key, {name, name, name, name, name, name, name, name, name, name, name, name}};
}

// A driver's name in every language: as it stands in the Latin ones.
GameText Named(const char* key, const char* latin, const char* arabic, const char* chinese, const char* japanese,
               const char* korean, const char* russian)
{
    // Filling all the columns with the Latin spelling first means that only the five languages of
    // other scripts need a name of their own, and no column is left without one. For "Tobrin" the
    // row starts as "Tobrin" throughout, and after the writes below it still is so in English,
    // French, German, Italian, Portuguese, Spanish and Turkish, that is in columns 2, 3, 4, 5, 8,
    // 10 and 11. The fill has to come before the writes: done after them, it would wipe the five
    // spellings out.
    GameText name = OwnName(key, latin);
    // The columns are plain numbers, counted from 0 in the file's language order, and these five
    // indices are right only as long as that order stands. A language put in anywhere but at the
    // end would move the ones behind it, and a name would then land in the wrong language without
    // any compile error. The Arabic name is given as plain letters in reading order, like the
    // other Arabic texts of the table, and not in the shaped form used further down for the
    // language's own name.
    name.texts[0] = arabic;
    // Column 1 is Chinese. After the Latin spelling the parameters come in the same order as the
    // columns: Arabic, Chinese, Japanese, Korean, Russian. They are all of one type, so two
    // arguments changed about would still compile, and Japanese readers, say, would be shown the
    // Korean spelling; a new driver's line is best read against this order.
    name.texts[1] = chinese;
    // The step from 1 to 6 passes over English, French, German and Italian, which keep the Latin
    // spelling. The Japanese names are written in katakana, the script used there for foreign
    // names, even though much of the table's other Japanese text is in hiragana.
    name.texts[6] = japanese;
    // Korean follows Japanese directly. The column after it, 8, is Portuguese and keeps the Latin
    // spelling, which is why the next index is 9.
    name.texts[7] = korean;
    // Column 9 is Russian, and the two behind it, Spanish and Turkish, stay Latin. The Russian
    // spelling has to be given by hand and cannot be worked out letter by letter from the Latin
    // one: "Velisande" ends in another vowel there, "Велисанда", and "Lumarie" becomes "Люмари".
    name.texts[9] = russian;
    // The row leaves here with the plain name as its key. Rows uses it twice, the second time with
    // another key, so that a driver's spellings are written in one place only.
    return name;
}

// The order of the drivers matters, because Rows pairs them by position with its own list of "drv"
// keys. A driver added, removed or moved here needs the same change in that list. Two drivers
// swapped on this side alone would each appear under the other's garage key, and a sixth driver
// needs a sixth key, since the pairing runs for as many drivers as this list holds. Nothing else
// in the table depends on how many there are.
std::vector<GameText> DriverNames()
{
    // Each line gives the key first and the Latin name after it. The two are equal for all five
    // drivers but serve different ends: the key is what a text is asked for by, so it has to stay
    // as the ranking spells it, while the second is only shown, and could be changed alone to
    // rename a driver on the screen. The "drv" keys are tied to the first of them by position, not
    // by spelling.
    return {
        Named("Grusk", "Grusk", "غروسك", "格鲁斯克", "グルスク", "그루스크", "Груск"),
        Named("Tobrin", "Tobrin", "توبرين", "托布林", "トブリン", "토브린", "Тобрин"),
        Named("Lumarie", "Lumarie", "لوماري", "卢玛莉", "ルマリー", "루마리", "Люмари"),
        Named("Velisande", "Velisande", "فيليساند", "维丽桑德", "ヴェリサンド", "벨리산드", "Велисанда"),
        Named("Brannoc", "Brannoc", "برانوك", "布兰诺克", "ブラノック", "브래녹", "Браннок"),
    };
}

// Builds the whole table in stages, each appended behind the last: the rows written out, the
// drivers under two keys each, the languages' own names, the notifications, and the tournaments
// screen's rows. The middle three add 10 + 12 + 8 = 30 rows. The tournaments' stage has to stay
// last, as it looks through everything gathered so far and leaves out a key that is there already;
// moved forward, it could not see the keys added after it. The other stages append without
// looking, so a key written twice in them would stand in the table twice.
std::vector<GameText> Rows()
{
    // A text's language is given by its place alone: leave the French one out and the German text
    // moves into the French column, with all the later ones behind it. Some rows quote a button
    // and must change with it: "TutorialWelcome" and "TutorialEnd" use the word of "uiNext"
    // ("Next", "Weiter", "İleri"), and "uiHelpText" that of "uiPlay" ("PLAY", "SPIELEN", "OYNA").
    // "DiamondsRedeemed1" and "DiamondsRedeemed2" are two halves of one sentence; in Spanish the
    // first opens the exclamation and the second closes it. Capitals have rows of their own:
    // Turkish "Geri" becomes "GERİ", with a dot that ordinary upper-casing drops.
    std::vector<GameText> rows = {
        // Keys the scripts ask for.
        {"settings", {"الإعدادات", "设置", "Settings", "Réglages", "Einstellungen", "Impostazioni", "せってい", "설정", "Configurações", "Настройки", "Ajustes", "Ayarlar"}},
        {"help", {"مساعدة", "帮助", "Help", "Aide", "Hilfe", "Aiuto", "ヘルプ", "도움말", "Ajuda", "Помощь", "Ayuda", "Yardım"}},
        {"setCred", {"فريق العمل", "制作人员", "Credits", "Crédits", "Mitwirkende", "Crediti", "クレジット", "만든 사람들", "Créditos", "Авторы", "Créditos", "Yapımcılar"}},
        {"lngEnglish", {"الإنجليزية", "英语", "English", "Anglais", "Englisch", "Inglese", "英語", "영어", "Inglês", "Английский", "Inglés", "İngilizce"}},
        {"change_language", {"جار تغيير اللغة", "正在切换语言…", "Changing the language…", "Changement de langue…", "Sprache wird gewechselt…", "Cambio della lingua…", "ことばを かえているよ…", "언어를 바꾸는 중…", "Mudando o idioma…", "Меняем язык…", "Cambiando el idioma…", "Dil değiştiriliyor…"}},
        {"purCong", {"مبروك على الشراء", "恭喜你买到啦！", "Well done on your purchase!", "Bravo pour ton achat !", "Glückwunsch zum Kauf!", "Complimenti per l'acquisto!", "おかいあげ おめでとう！", "구매를 축하해요!", "Parabéns pela compra!", "Поздравляем с покупкой!", "¡Enhorabuena por tu compra!", "Satın aldığın için tebrikler!"}},
        {"purNoMoney", {"لا تكفي العملات لشراء هذا", "金币不够哦！", "Not enough coins to buy this!", "Pas assez de pièces pour ça !", "Nicht genug Münzen dafür!", "Non hai abbastanza monete!", "コインが たりないよ！", "코인이 부족해요!", "Moedas insuficientes!", "Не хватает монет!", "¡No tienes monedas suficientes!", "Yeterli altının yok!"}},
        {"purNoDiamonds", {"لا تكفي الماسات لشراء هذا", "钻石不够哦！", "Not enough diamonds to buy this!", "Pas assez de diamants pour ça !", "Nicht genug Diamanten dafür!", "Non hai abbastanza diamanti!", "ダイヤが たりないよ！", "다이아몬드가 부족해요!", "Diamantes insuficientes!", "Не хватает алмазов!", "¡No tienes diamantes suficientes!", "Yeterli elmasın yok!"}},
        {"txLostConnection", {"لا يوجد اتصال بالإنترنت", "没有网络连接！", "There is no internet connection!", "Pas de connexion Internet !", "Keine Internetverbindung!", "Nessuna connessione a Internet!", "インターネットに つながっていないよ！", "인터넷에 연결되지 않았어요!", "Sem conexão com a internet!", "Нет подключения к интернету!", "¡No hay conexión a internet!", "İnternet bağlantısı yok!"}},
        {"DiamondsRedeemed1", {"حصلت على", "你获得了", "You got", "Tu as gagné", "Du bekommst", "Hai vinto", "ダイヤ", "다이아몬드", "Você ganhou", "Ты получил", "¡Has ganado", "Kazandın:"}},
        {"DiamondsRedeemed2", {"ماسة", "颗钻石！", "diamonds!", "diamants !", "Diamanten!", "diamanti!", "こ ゲット！", "개를 받았어요!", "diamantes!", "алмазов!", "diamantes!", "elmas!"}},
        {"EnergyAd", {"طاقة سيارتك ممتلئة من جديد", "赛车能量又满啦！", "Your kart's energy is full again!", "Ton kart a toute son énergie !", "Dein Kart ist wieder voll geladen!", "Il tuo kart è di nuovo carico!", "カートの エネルギーが まんたんだよ！", "카트 에너지가 다시 가득 찼어요!", "Seu kart está com energia total!", "Карт снова полон энергии!", "¡Tu kart tiene la energía llena!", "Kartının enerjisi yine dolu!"}},
        {"Tutorial01", {"اختر كأسا وتسابق للفوز بها", "选一个奖杯赛，去赢奖杯吧！", "Choose a cup and race for its trophy!", "Choisis une coupe et gagne son trophée !", "Wähle einen Pokal und fahr um den Sieg!", "Scegli una coppa e corri per il trofeo!", "カップを えらんで トロフィーを めざそう！", "컵을 골라 트로피를 향해 달려요!", "Escolha uma taça e corra pelo troféu!", "Выбери кубок и борись за трофей!", "¡Elige una copa y corre por su trofeo!", "Bir kupa seç ve ödül için yarış!"}},
        {"Tutorial02", {"تسابق كل أسبوع لتصعد في الترتيب", "每周都来比赛，排名往上冲！", "Race every week to climb the ranking.", "Fais la course chaque semaine pour monter au classement.", "Fahr jede Woche und steig in der Rangliste auf.", "Corri ogni settimana per salire in classifica.", "まいしゅう レースして ランキングを あげよう。", "매주 달려서 순위를 올려요.", "Corra toda semana para subir no ranking.", "Гоняй каждую неделю и поднимайся в рейтинге.", "Corre cada semana para subir en la clasificación.", "Sıralamada yükselmek için her hafta yarış."}},
        {"Tutorial03", {"غير العجلات والهيكل والعادم هنا", "在这里换轮子、车身和排气管。", "Change your kart's wheels, chassis and exhaust here.", "Change ici les roues, le châssis et le pot de ton kart.", "Hier tauschst du Räder, Chassis und Auspuff.", "Qui cambi ruote, telaio e scarico del kart.", "ここで タイヤ、 シャシー、 マフラーを かえよう。", "여기서 바퀴, 차체, 배기구를 바꿔요.", "Troque aqui as rodas, o chassi e o escapamento.", "Здесь меняй колёса, раму и выхлоп.", "Cambia aquí las ruedas, el chasis y el escape.", "Tekerlekleri, şasiyi ve egzozu burada değiştir."}},
        {"Tutorial04", {"طور سيارتك لتصبح أسرع", "升级赛车，让它跑得更快！", "Upgrade your kart to make it faster.", "Améliore ton kart pour qu'il aille plus vite.", "Verbessere dein Kart, damit es schneller wird.", "Migliora il kart per farlo più veloce.", "カートを パワーアップして はやくしよう。", "카트를 업그레이드해서 더 빠르게 만들어요.", "Melhore seu kart para ficar mais rápido.", "Улучшай карт, чтобы он ехал быстрее.", "Mejora tu kart para que sea más rápido.", "Kartını geliştir, daha hızlı olsun."}},
        {"Tutorial05", {"اختر من يقود سيارتك", "选一个人来开你的赛车。", "Choose who drives your kart.", "Choisis qui conduit ton kart.", "Wähle, wer dein Kart fährt.", "Scegli chi guida il tuo kart.", "だれが カートを うんてんするか えらんでね。", "누가 카트를 몰지 골라요.", "Escolha quem pilota seu kart.", "Выбери, кто поведёт твой карт.", "Elige quién conduce tu kart.", "Kartını kimin süreceğini seç."}},
        {"Tutorial06", {"قطع جديدة تنتظرك في المتجر", "商店里有新零件等着你！", "New parts wait for you in the store.", "De nouvelles pièces t'attendent au magasin.", "Neue Teile warten im Laden auf dich.", "Nuovi pezzi ti aspettano nel negozio.", "おみせで あたらしい パーツが まってるよ。", "상점에서 새 부품이 기다려요.", "Peças novas esperam por você na loja.", "В магазине тебя ждут новые детали.", "Piezas nuevas te esperan en la tienda.", "Mağazada yeni parçalar seni bekliyor."}},
        {"TutorialWelcome", {"مرحبا بك في سباقك الأول اضغط التالي", "欢迎来到第一场比赛！点“下一步”。", "Welcome to your first race! Tap Next.", "Bienvenue à ta première course ! Touche Suivant.", "Willkommen zu deinem ersten Rennen! Tippe auf Weiter.", "Benvenuto alla tua prima gara! Tocca Avanti.", "はじめての レースへ ようこそ！「つぎへ」を タップ。", "첫 경주에 온 걸 환영해요! 다음을 눌러요.", "Bem-vindo à sua primeira corrida! Toque em Próximo.", "Добро пожаловать в первую гонку! Нажми «Дальше».", "¡Bienvenido a tu primera carrera! Toca Siguiente.", "İlk yarışına hoş geldin! İleri'ye dokun."}},
        {"TutorialSide", {"في أي جهة تريد المقود", "你想在哪一边转方向？", "Which side do you steer on?", "De quel côté veux-tu diriger ?", "Auf welcher Seite lenkst du?", "Da che lato vuoi sterzare?", "どっちがわで ハンドルを まわす？", "어느 쪽에서 핸들을 돌릴까요?", "De que lado você quer dirigir?", "С какой стороны ты рулишь?", "¿De qué lado quieres girar?", "Hangi taraftan direksiyon çevireceksin?"}},
        {"TutorialLap", {"أمسك المقود وأكمل لفة", "握住方向盘，跑一圈吧！", "Hold the wheel and drive a lap!", "Tiens le volant et fais un tour !", "Halte das Lenkrad und fahr eine Runde!", "Tieni il volante e fai un giro!", "ハンドルを もって 1しゅう はしろう！", "핸들을 잡고 한 바퀴 달려요!", "Segure o volante e dê uma volta!", "Держи руль и проедь круг!", "¡Sujeta el volante y da una vuelta!", "Direksiyonu tut ve bir tur at!"}},
        {"TutorialEnd", {"أحسنت اضغط التالي لتكمل", "真棒！点“下一步”继续。", "Well done! Tap Next to go on.", "Bravo ! Touche Suivant pour continuer.", "Gut gemacht! Tippe auf Weiter.", "Bravo! Tocca Avanti per continuare.", "よくできたね！「つぎへ」で すすもう。", "잘했어요! 다음을 눌러 계속해요.", "Muito bem! Toque em Próximo para seguir.", "Молодец! Нажми «Дальше».", "¡Muy bien! Toca Siguiente para seguir.", "Aferin! Devam için İleri'ye dokun."}},
        // The race's coin milestones and the unlocked tournament's announcement.
        {"cong200", {"أحسنت لديك عملات كثيرة اشتر قطعا أفضل", "真棒，你的金币好多！去买更好的零件吧。", "Well done, you have lots of coins! Buy better parts.", "Bravo, tu as plein de pièces ! Achète de meilleures pièces.", "Super, du hast viele Münzen! Kauf bessere Teile.", "Bravo, hai tante monete! Compra pezzi migliori.", "すごい、コインが いっぱい！ いい パーツを かおう。", "대단해요, 코인이 많아요! 더 좋은 부품을 사요.", "Muito bem, você tem muitas moedas! Compre peças melhores.", "Молодец, у тебя много монет! Купи детали получше.", "¡Bien, tienes muchas monedas! Compra mejores piezas.", "Aferin, çok altının var! Daha iyi parçalar al."}},
        {"cong600", {"أحسنت لديك عملات كثيرة اشتر قطعا أفضل", "真棒，你的金币好多！去买更好的零件吧。", "Well done, you have lots of coins! Buy better parts.", "Bravo, tu as plein de pièces ! Achète de meilleures pièces.", "Super, du hast viele Münzen! Kauf bessere Teile.", "Bravo, hai tante monete! Compra pezzi migliori.", "すごい、コインが いっぱい！ いい パーツを かおう。", "대단해요, 코인이 많아요! 더 좋은 부품을 사요.", "Muito bem, você tem muitas moedas! Compre peças melhores.", "Молодец, у тебя много монет! Купи детали получше.", "¡Bien, tienes muchas monedas! Compra mejores piezas.", "Aferin, çok altının var! Daha iyi parçalar al."}},
        {"cong900", {"أحسنت لديك عملات كثيرة اشتر قطعا أفضل", "真棒，你的金币好多！去买更好的零件吧。", "Well done, you have lots of coins! Buy better parts.", "Bravo, tu as plein de pièces ! Achète de meilleures pièces.", "Super, du hast viele Münzen! Kauf bessere Teile.", "Bravo, hai tante monete! Compra pezzi migliori.", "すごい、コインが いっぱい！ いい パーツを かおう。", "대단해요, 코인이 많아요! 더 좋은 부품을 사요.", "Muito bem, você tem muitas moedas! Compre peças melhores.", "Молодец, у тебя много монет! Купи детали получше.", "¡Bien, tienes muchas monedas! Compra mejores piezas.", "Aferin, çok altının var! Daha iyi parçalar al."}},
        {"achievements4", {"فتحت بطولة جديدة", "解锁锦标赛：", "Tournament unlocked:", "Tournoi débloqué :", "Turnier frei:", "Torneo sbloccato:", "たいかい かいほう：", "대회 열림:", "Torneio liberado:", "Открыт турнир:", "Torneo desbloqueado:", "Turnuva açıldı:"}},
        // The words the screens show.
        {"loadTipBoxes", {"مر عبر الصناديق لتحصل على قوة", "穿过道具箱，拿到道具！", "Drive through the boxes for a power-up!", "Traverse les boîtes pour un bonus !", "Fahr durch die Kisten für ein Extra!", "Passa tra le scatole per un potenziamento!", "ボックスを とおって アイテムを ゲット！", "상자를 지나가면 아이템을 얻어요!", "Passe pelas caixas para ganhar um poder!", "Проезжай через коробки за бонусом!", "¡Atraviesa las cajas para un poder!", "Güç için kutuların içinden geç!"}},
        {"loadTipCoins", {"بالعملات تشتري قطعا جديدة لسيارتك", "金币可以给赛车买新零件！", "Coins buy new parts for your kart!", "Les pièces achètent des pièces pour ton kart !", "Mit Münzen kaufst du neue Teile!", "Con le monete compri pezzi nuovi!", "コインで カートの パーツを かえるよ！", "코인으로 카트 부품을 사요!", "Moedas compram peças novas para o kart!", "За монеты покупай новые детали!", "¡Las monedas compran piezas nuevas!", "Altınlarla kartına yeni parçalar al!"}},
        {"loadTipRoad", {"ابق على الطريق لتحافظ على سرعتك", "待在路上，速度才不会变慢！", "Keep on the road to keep your speed!", "Reste sur la route pour garder ta vitesse !", "Bleib auf der Straße, dann bleibst du schnell!", "Resta sulla strada per non rallentare!", "みちから でないと はやいままだよ！", "길 위에 있어야 빨라요!", "Fique na pista para manter a velocidade!", "Держись дороги, чтобы не терять скорость!", "¡Sigue en la pista para no perder velocidad!", "Hızını korumak için yolda kal!"}},
        {"uiMenu", {"قائمة", "菜单", "Menu", "Menu", "Menü", "Menu", "メニュー", "메뉴", "Menu", "Меню", "Menú", "Menü"}},
        {"uiMenuCaps", {"قائمة", "菜单", "MENU", "MENU", "MENÜ", "MENU", "メニュー", "메뉴", "MENU", "МЕНЮ", "MENÚ", "MENÜ"}},
        {"uiContinue", {"متابعة", "继续", "Continue", "Continuer", "Weiter", "Continua", "つづける", "계속", "Continuar", "Дальше", "Continuar", "Devam"}},
        {"uiUp", {"أعلى", "上", "UP", "HAUT", "HOCH", "SU", "うえ", "위", "CIMA", "ВВЕРХ", "ARRIBA", "YUKARI"}},
        {"uiDown", {"أسفل", "下", "DOWN", "BAS", "RUNTER", "GIÙ", "した", "아래", "BAIXO", "ВНИЗ", "ABAJO", "AŞAĞI"}},
        {"uiLevel", {"المستوى", "等级", "LEVEL", "NIVEAU", "STUFE", "LIVELLO", "レベル", "레벨", "NÍVEL", "УРОВЕНЬ", "NIVEL", "SEVİYE"}},
        {"uiTournament", {"بطولة", "锦标赛", "Tournament", "Tournoi", "Turnier", "Torneo", "たいかい", "대회", "Torneio", "Турнир", "Torneo", "Turnuva"}},
        {"uiTermsOfUse", {"شروط الاستخدام", "使用条款", "Terms of use", "Conditions d'utilisation", "Nutzungsbedingungen", "Termini d'uso", "りようきやく", "이용 약관", "Termos de uso", "Условия использования", "Condiciones de uso", "Kullanım koşulları"}},
        {"uiTerms", {"الشروط", "条款", "Terms", "Conditions", "Bedingungen", "Termini", "きやく", "약관", "Termos", "Условия", "Condiciones", "Koşullar"}},
        {"uiTermsText", {"يرجى قراءتها والموافقة عليها", "请阅读并同意。", "Please read and accept them.", "Lis-les et accepte-les.", "Bitte lies und nimm sie an.", "Leggili e accettali.", "よんで どういしてね。", "읽고 동의해 주세요.", "Leia e aceite, por favor.", "Прочитай и прими их.", "Léelas y acéptalas.", "Lütfen oku ve kabul et."}},
        {"uiPrivacy", {"الخصوصية", "隐私", "Privacy", "Confidentialité", "Datenschutz", "Privacy", "プライバシー", "개인정보", "Privacidade", "Приватность", "Privacidad", "Gizlilik"}},
        {"uiAccept", {"موافق", "同意", "ACCEPT", "ACCEPTER", "ANNEHMEN", "ACCETTA", "どうい", "동의", "ACEITAR", "ПРИНЯТЬ", "ACEPTAR", "KABUL ET"}},
        {"uiTurboCaps", {"توربو", "加速", "TURBO", "TURBO", "TURBO", "TURBO", "ターボ", "터보", "TURBO", "ТУРБО", "TURBO", "TURBO"}},
        {"uiTurbo", {"توربو", "加速", "Turbo", "Turbo", "Turbo", "Turbo", "ターボ", "터보", "Turbo", "Турбо", "Turbo", "Turbo"}},
        {"uiTurboPlus", {"توربو +", "加速 +", "TURBO +", "TURBO +", "TURBO +", "TURBO +", "ターボ +", "터보 +", "TURBO +", "ТУРБО +", "TURBO +", "TURBO +"}},
        {"uiSpeed", {"السرعة", "速度", "SPEED", "VITE", "TEMPO", "VELOCE", "スピード", "속도", "VELOZ", "БЫСТРО", "VELOZ", "HIZ"}},
        {"uiSpeedPlus", {"السرعة +", "速度 +", "SPEED +", "VITE +", "TEMPO +", "VELOCE +", "スピード +", "속도 +", "VELOZ +", "БЫСТРО +", "VELOZ +", "HIZ +"}},
        {"uiAcceleration", {"التسارع", "加速度", "ACCELERATION", "ACCÉLÉRATION", "BESCHLEUNIGUNG", "ACCELERAZIONE", "かそく", "가속", "ACELERAÇÃO", "РАЗГОН", "ACELERACIÓN", "İVME"}},
        {"uiAccel", {"التسارع", "加速度", "ACCEL", "ACCÉL", "BESCHL", "ACCEL", "かそく", "가속", "ACEL", "РАЗГОН", "ACEL", "İVME"}},
        {"uiAccelPlus", {"التسارع +", "加速度 +", "ACCEL +", "ACCÉL +", "BESCHL +", "ACCEL +", "かそく +", "가속 +", "ACEL +", "РАЗГОН +", "ACEL +", "İVME +"}},
        {"uiPaused", {"توقف مؤقت", "暂停", "Paused", "Pause", "Pause", "In pausa", "いちじていし", "일시 정지", "Pausado", "Пауза", "En pausa", "Duraklatıldı"}},
        {"uiOn", {"تشغيل", "开", "ON", "OUI", "AN", "SÌ", "オン", "켜기", "LIGADO", "ВКЛ", "SÍ", "AÇIK"}},
        {"uiOff", {"إيقاف", "关", "OFF", "NON", "AUS", "NO", "オフ", "끄기", "DESLIGADO", "ВЫКЛ", "NO", "KAPALI"}},
        {"uiGo", {"انطلق", "出发", "GO", "ALLEZ", "LOS", "VIA", "スタート", "출발", "VAI", "СТАРТ", "VAMOS", "BAŞLA"}},
        {"uiCharacter", {"الشخصية", "角色", "CHARACTER", "PILOTE", "FIGUR", "PILOTA", "キャラ", "캐릭터", "PILOTO", "ГЕРОЙ", "PERSONAJE", "KARAKTER"}},
        {"uiBack", {"رجوع", "返回", "Back", "Retour", "Zurück", "Indietro", "もどる", "뒤로", "Voltar", "Назад", "Volver", "Geri"}},
        {"uiBackCaps", {"رجوع", "返回", "BACK", "RETOUR", "ZURÜCK", "INDIETRO", "もどる", "뒤로", "VOLTAR", "НАЗАД", "VOLVER", "GERİ"}},
        {"uiAgain", {"مرة أخرى", "再来一次", "Again", "Encore", "Nochmal", "Ancora", "もういちど", "다시", "De novo", "Ещё раз", "Otra vez", "Tekrar"}},
        {"uiAdventure", {"مغامرة", "冒险", "ADVENTURE", "AVENTURE", "ABENTEUER", "AVVENTURA", "ぼうけん", "모험", "AVENTURA", "ПРИКЛЮЧЕНИЕ", "AVENTURA", "MACERA"}},
        {"uiWheels", {"العجلات", "轮子", "WHEELS", "ROUES", "RÄDER", "RUOTE", "タイヤ", "바퀴", "RODAS", "КОЛЁСА", "RUEDAS", "TEKERLEK"}},
        {"uiChassis", {"الهيكل", "车身", "CHASSIS", "CHÂSSIS", "CHASSIS", "TELAIO", "シャシー", "차체", "CHASSI", "РАМА", "CHASIS", "ŞASİ"}},
        {"uiExhaust", {"العادم", "排气管", "EXHAUST", "POT", "AUSPUFF", "SCARICO", "マフラー", "배기구", "ESCAPE", "ВЫХЛОП", "ESCAPE", "EGZOZ"}},
        {"uiParts", {"القطع", "零件", "PARTS", "PIÈCES", "TEILE", "PEZZI", "パーツ", "부품", "PEÇAS", "ДЕТАЛИ", "PIEZAS", "PARÇALAR"}},
        {"uiUpgrade", {"تطوير", "升级", "UPGRADE", "AMÉLIORER", "VERBESSERN", "MIGLIORA", "パワーアップ", "업그레이드", "MELHORAR", "УЛУЧШИТЬ", "MEJORAR", "GELİŞTİR"}},
        {"tipSteer", {"أدر المقود لتوجه السيارة", "转动方向盘来转弯！", "Turn the wheel to steer!", "Tourne le volant pour diriger !", "Dreh das Lenkrad zum Lenken!", "Gira il volante per sterzare!", "ハンドルを まわして まがろう！", "핸들을 돌려 방향을 바꿔요!", "Gire o volante para virar!", "Крути руль, чтобы повернуть!", "¡Gira el volante para girar!", "Dönmek için direksiyonu çevir!"}},
        {"tipDrive", {"أمسك المقود لتقود", "握住方向盘来开车！", "Hold the wheel to drive!", "Tiens le volant pour rouler !", "Halte das Lenkrad zum Fahren!", "Tieni il volante per guidare!", "ハンドルを もって はしろう！", "핸들을 잡고 달려요!", "Segure o volante para dirigir!", "Держи руль, чтобы ехать!", "¡Sujeta el volante para conducir!", "Sürmek için direksiyonu tut!"}},
        {"tipPowerUp", {"اضغط زر القوة لإطلاقها", "点道具按钮来发射！", "Tap the power-up button to fire it!", "Touche le bouton bonus pour le lancer !", "Tipp auf den Extra-Knopf zum Abfeuern!", "Tocca il pulsante del potere per lanciarlo!", "アイテムボタンを タップして うとう！", "아이템 버튼을 눌러 쏘아요!", "Toque no botão do poder para lançar!", "Нажми кнопку бонуса, чтобы выстрелить!", "¡Toca el botón del poder para lanzarlo!", "Atmak için güç düğmesine dokun!"}},
        {"tipCoins", {"اجمع العملات", "收集金币！", "Collect the coins!", "Ramasse les pièces !", "Sammle die Münzen!", "Raccogli le monete!", "コインを あつめよう！", "코인을 모아요!", "Pegue as moedas!", "Собирай монеты!", "¡Recoge las monedas!", "Altınları topla!"}},
        {"tipCoinsBuy", {"بالعملات تشتري سيارات جديدة", "金币可以买新赛车！", "Coins buy new karts!", "Les pièces achètent de nouveaux karts !", "Mit Münzen kaufst du neue Karts!", "Con le monete compri nuovi kart!", "コインで あたらしい カートが かえるよ！", "코인으로 새 카트를 사요!", "Com moedas você compra karts novos!", "За монеты покупай новые карты!", "¡Con monedas compras karts nuevos!", "Altınlarla yeni kart al!"}},
        {"tipBoxes", {"الصناديق تمنحك قوى", "箱子里有道具！", "Boxes give you power-ups!", "Les boîtes donnent des bonus !", "Kisten geben dir Extras!", "Le scatole danno poteri!", "はこから アイテムが でるよ！", "상자에서 아이템이 나와요!", "Caixas dão poderes!", "Коробки дают бонусы!", "¡Las cajas dan poderes!", "Kutular sana güç verir!"}},
        {"tip1", {"نصيحة 1", "提示 1", "Tip 1", "Astuce 1", "Tipp 1", "Consiglio 1", "ヒント 1", "팁 1", "Dica 1", "Совет 1", "Consejo 1", "İpucu 1"}},
        {"tip2", {"نصيحة 2", "提示 2", "Tip 2", "Astuce 2", "Tipp 2", "Consiglio 2", "ヒント 2", "팁 2", "Dica 2", "Совет 2", "Consejo 2", "İpucu 2"}},
        {"tip3", {"نصيحة 3", "提示 3", "Tip 3", "Astuce 3", "Tipp 3", "Consiglio 3", "ヒント 3", "팁 3", "Dica 3", "Совет 3", "Consejo 3", "İpucu 3"}},
        {"uiSteering", {"القيادة", "方向", "Steering", "Direction", "Lenkung", "Sterzo", "ハンドル", "조종", "Direção", "Руль", "Dirección", "Direksiyon"}},
        {"uiSound", {"الصوت", "音效", "Sound", "Son", "Ton", "Suoni", "こうかおん", "효과음", "Som", "Звук", "Sonido", "Ses"}},
        {"uiSoundCaps", {"الصوت", "音效", "SOUND", "SON", "TON", "SUONI", "こうかおん", "효과음", "SOM", "ЗВУК", "SONIDO", "SES"}},
        {"uiMusic", {"الموسيقى", "音乐", "Music", "Musique", "Musik", "Musica", "おんがく", "음악", "Música", "Музыка", "Música", "Müzik"}},
        {"uiMusicCaps", {"الموسيقى", "音乐", "MUSIC", "MUSIQUE", "MUSIK", "MUSICA", "おんがく", "음악", "MÚSICA", "МУЗЫКА", "MÚSICA", "MÜZİK"}},
        {"uiSkip", {"تخطي", "跳过", "Skip", "Passer", "Überspringen", "Salta", "スキップ", "건너뛰기", "Pular", "Пропустить", "Saltar", "Geç"}},
        {"uiNext", {"التالي", "下一步", "Next", "Suivant", "Weiter", "Avanti", "つぎへ", "다음", "Próximo", "Дальше", "Siguiente", "İleri"}},
        // The hub's cups screen.
        {"uiRaceCaps", {"سابق", "比赛", "RACE", "COURSE", "FAHREN", "CORRI", "レース", "경주", "CORRER", "ГОНКА", "CORRER", "YARIŞ"}},
        {"uiClaim", {"استلم", "领取", "CLAIM", "RÉCUPÉRER", "ABHOLEN", "RITIRA", "うけとる", "받기", "RESGATAR", "ЗАБРАТЬ", "RECOGER", "AL"}},
        {"uiUnlock", {"افتح", "解锁", "UNLOCK", "DÉBLOQUER", "FREISCHALTEN", "SBLOCCA", "かいほう", "열기", "LIBERAR", "ОТКРЫТЬ", "DESBLOQUEAR", "AÇ"}},
        {"uiCloseCaps", {"إغلاق", "关闭", "CLOSE", "FERMER", "SCHLIESSEN", "CHIUDI", "とじる", "닫기", "FECHAR", "ЗАКРЫТЬ", "CERRAR", "KAPAT"}},
        {"cupTiskadel", {"كأس تيسكاديل", "蒂斯卡德尔杯", "Tiskadel Cup", "Coupe Tiskadel", "Tiskadel-Pokal", "Coppa Tiskadel", "ティスカデル カップ", "티스카델 컵", "Taça Tiskadel", "Кубок Тискадель", "Copa Tiskadel", "Tiskadel Kupası"}},
        {"cupVeridane", {"كأس فيريدان", "维里丹杯", "Veridane Cup", "Coupe Veridane", "Veridane-Pokal", "Coppa Veridane", "ヴェリダン カップ", "베리단 컵", "Taça Veridane", "Кубок Веридан", "Copa Veridane", "Veridane Kupası"}},
        {"cupMarlowen", {"كأس مارلوين", "马洛温杯", "Marlowen Cup", "Coupe Marlowen", "Marlowen-Pokal", "Coppa Marlowen", "マーロウェン カップ", "말로웬 컵", "Taça Marlowen", "Кубок Марлоуэн", "Copa Marlowen", "Marlowen Kupası"}},
        {"cupOstravel", {"كأس أوسترافيل", "奥斯特拉维尔杯", "Ostravel Cup", "Coupe Ostravel", "Ostravel-Pokal", "Coppa Ostravel", "オストラヴェル カップ", "오스트라벨 컵", "Taça Ostravel", "Кубок Остравел", "Copa Ostravel", "Ostravel Kupası"}},
        {"tourTraining", {"كأس التدريب", "训练杯", "Training Cup", "Coupe d'entraînement", "Trainingspokal", "Coppa Allenamento", "れんしゅう カップ", "연습 컵", "Taça Treino", "Кубок тренировки", "Copa Entrenamiento", "Antrenman Kupası"}},
        {"tourMoon", {"كأس القمر", "月亮杯", "Moon Cup", "Coupe de la Lune", "Mondpokal", "Coppa della Luna", "つき カップ", "달 컵", "Taça da Lua", "Лунный кубок", "Copa Luna", "Ay Kupası"}},
        {"tourStar", {"كأس النجوم", "星星杯", "Star Cup", "Coupe des Étoiles", "Sternenpokal", "Coppa delle Stelle", "ほし カップ", "별 컵", "Taça das Estrelas", "Звёздный кубок", "Copa Estrella", "Yıldız Kupası"}},
        {"tourNight", {"كأس الليل", "夜晚杯", "Night Cup", "Coupe de la Nuit", "Nachtpokal", "Coppa della Notte", "よる カップ", "밤 컵", "Taça da Noite", "Ночной кубок", "Copa Noche", "Gece Kupası"}},
        {"tourUnlock", {"افتح", "解锁", "Unlock", "Débloquer", "Freischalten", "Sblocca", "ひらく", "열기", "Liberar", "Открыть", "Desbloquear", "Aç"}},
        {"tourUnlockAsk", {"هل تفتحها بالماسات", "用钻石解锁吗？", "Unlock it with diamonds?", "Le débloquer avec des diamants ?", "Mit Diamanten freischalten?", "Sbloccarlo con i diamanti?", "ダイヤで ひらく？", "다이아몬드로 열까요?", "Liberar com diamantes?", "Открыть за алмазы?", "¿Desbloquearlo con diamantes?", "Elmasla açılsın mı?"}},
        {"cupRetro", {"الكأس القديمة", "复古杯", "Retro Cup", "Coupe Rétro", "Retro-Pokal", "Coppa Retrò", "レトロ カップ", "레트로 컵", "Taça Retrô", "Ретро-кубок", "Copa Retro", "Retro Kupa"}},
        {"txFinishedTournament", {"انتهت كؤوس الأسبوع تسابق في الجديدة", "本周的杯赛结束啦！新的杯赛开始了。", "This week's cups are over: new ones have begun!", "Les coupes de la semaine sont finies : de nouvelles commencent !", "Die Pokale der Woche sind vorbei: neue beginnen!", "Le coppe della settimana sono finite: ne iniziano di nuove!", "こんしゅうの カップは おわり！ あたらしい カップが はじまったよ。", "이번 주 컵이 끝났어요! 새 컵이 시작됐어요.", "As taças da semana acabaram: novas começaram!", "Кубки недели закончились: начались новые!", "¡Las copas de la semana han terminado: empiezan otras!", "Bu haftanın kupaları bitti: yenileri başladı!"}},
        // The race's end screens.
        {"uiRanking", {"الترتيب", "排名", "Ranking", "Classement", "Rangliste", "Classifica", "ランキング", "순위", "Classificação", "Рейтинг", "Clasificación", "Sıralama"}},
        {"uiRaceResult", {"نتيجة السباق", "比赛结果", "Race result", "Résultat", "Ergebnis", "Risultato", "レースの けっか", "경주 결과", "Resultado", "Итог гонки", "Resultado", "Yarış sonucu"}},
        {"uiLeague", {"الدوري", "联赛", "League", "Ligue", "Liga", "Lega", "リーグ", "리그", "Liga", "Лига", "Liga", "Lig"}},
        {"uiTime", {"الوقت", "时间", "Time", "Temps", "Zeit", "Tempo", "タイム", "시간", "Tempo", "Время", "Tiempo", "Süre"}},
        {"uiCoins", {"العملات", "金币", "Coins", "Pièces", "Münzen", "Monete", "コイン", "코인", "Moedas", "Монеты", "Monedas", "Altın"}},
        {"uiDiamonds", {"الماسات", "钻石", "Diamonds", "Diamants", "Diamanten", "Diamanti", "ダイヤ", "다이아몬드", "Diamantes", "Алмазы", "Diamantes", "Elmas"}},
        {"uiRetry", {"مرة أخرى", "再来", "Retry", "Rejouer", "Nochmal", "Riprova", "もういちど", "다시", "De novo", "Ещё раз", "Otra vez", "Tekrar"}},
        {"uiGarageWord", {"المرآب", "车库", "Garage", "Garage", "Garage", "Garage", "ガレージ", "차고", "Garagem", "Гараж", "Garaje", "Garaj"}},
        {"uiStats", {"القدرات", "属性", "STATS", "STATS", "WERTE", "STATISTICHE", "のうりょく", "능력치", "ATRIBUTOS", "ПАРАМЕТРЫ", "ATRIBUTOS", "ÖZELLİK"}},
        {"uiSettingsCaps", {"الإعدادات", "设置", "SETTINGS", "RÉGLAGES", "EINSTELLUNGEN", "IMPOSTAZIONI", "せってい", "설정", "AJUSTES", "НАСТРОЙКИ", "AJUSTES", "AYARLAR"}},
        {"uiSettingsShort", {"الإعدادات", "设置", "SET", "RÉGLAGES", "OPTIONEN", "OPZIONI", "せってい", "설정", "AJUSTES", "ОПЦИИ", "AJUSTES", "AYARLAR"}},
        {"uiLeft", {"يسار", "左", "Left", "Gauche", "Links", "Sinistra", "ひだり", "왼쪽", "Esquerda", "Слева", "Izquierda", "Sol"}},
        {"uiLeftCaps", {"يسار", "左", "LEFT", "GAUCHE", "LINKS", "SINISTRA", "ひだり", "왼쪽", "ESQUERDA", "СЛЕВА", "IZQUIERDA", "SOL"}},
        {"uiRight", {"يمين", "右", "Right", "Droite", "Rechts", "Destra", "みぎ", "오른쪽", "Direita", "Справа", "Derecha", "Sağ"}},
        {"uiRightCaps", {"يمين", "右", "RIGHT", "DROITE", "RECHTS", "DESTRA", "みぎ", "오른쪽", "DIREITA", "СПРАВА", "DERECHA", "SAĞ"}},
        {"uiRepair", {"إصلاح", "修理", "REPAIR", "RÉPARER", "REPARIEREN", "RIPARA", "しゅうり", "수리", "CONSERTAR", "ПОЧИНИТЬ", "REPARAR", "TAMİR"}},
        {"uiRate", {"قيم اللعبة", "评分", "RATE", "NOTER", "BEWERTEN", "VOTA", "ひょうか", "평가", "AVALIAR", "ОЦЕНИТЬ", "VALORAR", "OYLA"}},
        {"uiQuickRace", {"سباق سريع", "快速赛", "QUICK RACE", "COURSE", "RENNEN", "GARA VELOCE", "クイックレース", "빠른 경주", "CORRIDA", "ГОНКА", "CARRERA", "HIZLI YARIŞ"}},
        {"uiPowerUp", {"قوة", "道具", "PowerUp", "Bonus", "Extra", "Potere", "アイテム", "아이템", "Poder", "Бонус", "Poder", "Güç"}},
        {"uiPlay", {"العب", "开始", "PLAY", "JOUER", "SPIELEN", "GIOCA", "あそぶ", "플레이", "JOGAR", "ИГРАТЬ", "JUGAR", "OYNA"}},
        {"uiPay", {"ادفع", "支付", "PAY", "PAYER", "BEZAHLEN", "PAGA", "はらう", "결제", "PAGAR", "ОПЛАТИТЬ", "PAGAR", "ÖDE"}},
        {"uiTitle", {"ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS", "ORMEL KARTS"}},
        {"uiOK", {"حسنا", "好", "OK", "OK", "OK", "OK", "OK", "확인", "OK", "ОК", "Vale", "Tamam"}},
        {"uiMore", {"المزيد", "更多", "MORE", "PLUS", "MEHR", "ALTRI", "もっと", "더 보기", "MAIS", "ЕЩЁ", "MÁS", "DAHA"}},
        {"uiGarage", {"المرآب", "车库", "GARAGE", "GARAGE", "GARAGE", "GARAGE", "ガレージ", "차고", "GARAGEM", "ГАРАЖ", "GARAJE", "GARAJ"}},
        {"uiGameCenter", {"مركز الألعاب", "游戏中心", "GAME CENTER", "GAME CENTER", "GAME CENTER", "GAME CENTER", "ゲームセンター", "게임 센터", "GAME CENTER", "ИГРОВОЙ ЦЕНТР", "GAME CENTER", "GAME CENTER"}},
        {"uiFriends", {"الأصدقاء", "好友", "FRIENDS", "AMIS", "FREUNDE", "AMICI", "ともだち", "친구", "AMIGOS", "ДРУЗЬЯ", "AMIGOS", "ARKADAŞLAR"}},
        {"uiDrivers", {"السائقون", "车手", "DRIVERS", "PILOTES", "FAHRER", "PILOTI", "ドライバー", "드라이버", "PILOTOS", "ГОНЩИКИ", "PILOTOS", "SÜRÜCÜLER"}},
        {"uiNewDriver", {"سائق جديد", "新车手", "NEW DRIVER", "NOUVEAU PILOTE", "NEUER FAHRER", "NUOVO PILOTA", "あたらしい ドライバー", "새 드라이버", "NOVO PILOTO", "НОВЫЙ ГОНЩИК", "NUEVO PILOTO", "YENİ SÜRÜCÜ"}},
        {"uiDemoCircuit", {"حلبة التجربة", "试玩赛道", "DEMO CIRCUIT", "CIRCUIT DÉMO", "DEMO-STRECKE", "CIRCUITO DEMO", "デモコース", "데모 서킷", "CIRCUITO DEMO", "ДЕМО-ТРАССА", "CIRCUITO DEMO", "DEMO PİSTİ"}},
        {"uiClose", {"إغلاق", "关闭", "Close", "Fermer", "Schließen", "Chiudi", "とじる", "닫기", "Fechar", "Закрыть", "Cerrar", "Kapat"}},
        {"uiChooseName", {"اختر اسمك", "选择你的名字", "Choose your name", "Choisis ton nom", "Wähle deinen Namen", "Scegli il tuo nome", "なまえを えらんでね", "이름을 골라요", "Escolha seu nome", "Выбери имя", "Elige tu nombre", "Adını seç"}},
        {"uiCustomize", {"تخصيص", "改装", "CUSTOMIZE", "ATELIER", "ANPASSEN", "OFFICINA", "カスタム", "꾸미기", "OFICINA", "ТЮНИНГ", "TALLER", "ÖZELLEŞTİR"}},
        {"uiCups", {"الكؤوس", "奖杯赛", "CUPS", "COUPES", "POKALE", "COPPE", "カップ", "컵", "TAÇAS", "КУБКИ", "COPAS", "KUPALAR"}},
        {"uiCredits", {"فريق العمل", "制作人员", "CREDITS", "CRÉDITS", "MITWIRKENDE", "CREDITI", "クレジット", "만든 사람들", "CRÉDITOS", "АВТОРЫ", "CRÉDITOS", "YAPIMCILAR"}},
        {"uiConfig", {"الإعدادات", "设置", "CONFIG", "RÉGLAGES", "OPTIONEN", "OPZIONI", "せってい", "설정", "OPÇÕES", "НАСТРОЙКИ", "OPCIONES", "AYARLAR"}},
        {"uiCircuits", {"الحلبات", "赛道", "CIRCUITS", "CIRCUITS", "STRECKEN", "CIRCUITI", "コース", "서킷", "PISTAS", "ТРАССЫ", "CIRCUITOS", "PİSTLER"}},
        {"uiChoose", {"اختر", "选择", "CHOOSE", "CHOISIR", "WÄHLEN", "SCEGLI", "えらぶ", "선택", "ESCOLHER", "ВЫБРАТЬ", "ELEGIR", "SEÇ"}},
        {"uiBuy", {"شراء", "购买", "Buy", "Acheter", "Kaufen", "Compra", "かう", "구매", "Comprar", "Купить", "Comprar", "Satın al"}},
        {"uiBuyCaps", {"شراء", "购买", "BUY", "ACHETER", "KAUFEN", "COMPRA", "かう", "구매", "COMPRAR", "КУПИТЬ", "COMPRAR", "SATIN AL"}},
        {"uiSelectVehicle", {"اختر\nالسيارة", "选择\n赛车", "SELECT\nVEHICLE", "CHOISIS\nTON KART", "WÄHLE\nDEIN KART", "SCEGLI\nIL KART", "カートを\nえらぼう", "카트\n선택", "ESCOLHA\nO KART", "ВЫБЕРИ\nКАРТ", "ELIGE\nTU KART", "KARTINI\nSEÇ"}},
        {"uiSelectCharacter", {"اختر\nالشخصية", "选择\n角色", "SELECT\nCHARACTER", "CHOISIS\nTON PILOTE", "WÄHLE\nDEINE FIGUR", "SCEGLI\nIL PILOTA", "キャラを\nえらぼう", "캐릭터\n선택", "ESCOLHA\nO PILOTO", "ВЫБЕРИ\nГЕРОЯ", "ELIGE\nTU PERSONAJE", "KARAKTERİNİ\nSEÇ"}},
        {"uiSelectCircuit", {"اختر\nالحلبة", "选择\n赛道", "SELECT\nCIRCUIT", "CHOISIS\nTON CIRCUIT", "WÄHLE\nDIE STRECKE", "SCEGLI\nIL CIRCUITO", "コースを\nえらぼう", "서킷\n선택", "ESCOLHA\nA PISTA", "ВЫБЕРИ\nТРАССУ", "ELIGE\nEL CIRCUITO", "PİSTİ\nSEÇ"}},
        {"uiMultiplayer", {"العب مع الأصدقاء", "多人游戏", "MULTIPLAYER", "MULTIJOUEUR", "MEHRSPIELER", "MULTIGIOCATORE", "みんなで あそぶ", "멀티플레이", "MULTIJOGADOR", "ИГРАТЬ ВМЕСТЕ", "MULTIJUGADOR", "ÇOK OYUNCULU"}},
        {"uiHelpCaps", {"مساعدة", "帮助", "HELP", "AIDE", "HILFE", "AIUTO", "ヘルプ", "도움말", "AJUDA", "ПОМОЩЬ", "AYUDA", "YARDIM"}},
        {"uiLanguageCaps", {"اللغة", "语言", "LANGUAGE", "LANGUE", "SPRACHE", "LINGUA", "ことば", "언어", "IDIOMA", "ЯЗЫК", "IDIOMA", "DİL"}},
        {"uiAgeCaps", {"العمر", "年龄", "AGE", "ÂGE", "ALTER", "ETÀ", "ねんれい", "나이", "IDADE", "ВОЗРАСТ", "EDAD", "YAŞ"}},
        {"uiYourAge", {"كم عمرك", "你的年龄", "Your age", "Ton âge", "Dein Alter", "La tua età", "なんさい", "나이", "Sua idade", "Твой возраст", "Tu edad", "Yaşın"}},
        {"uiChooseLanguage", {"اختر اللغة", "选择语言", "Choose a language", "Choisis ta langue", "Wähle eine Sprache", "Scegli la lingua", "ことばを えらぼう", "언어 선택", "Escolha o idioma", "Выбери язык", "Elige el idioma", "Dil seç"}},
        {"uiHelpText", {"اضغط العب للسباق\nجهز سيارتك في المرآب\nامسك المقود لتقود\nوأدره لتنعطف\nالعملات والماس تشتري قطعا جديدة", "点击开始去比赛。\n在车库里打造你的赛车。\n按住方向盘开车，\n转动它来转弯。\n金币和钻石可以买新零件。", "Tap PLAY to race.\nBuild your kart in the garage.\nHold the wheel to drive,\nturn it to steer.\nCoins and diamonds buy new parts.", "Touche JOUER pour courir.\nConstruis ton kart au garage.\nTiens le volant pour rouler,\ntourne-le pour virer.\nTes pièces et diamants achètent des pièces de kart.", "Tippe auf SPIELEN für ein Rennen.\nBau dein Kart in der Garage.\nHalte das Lenkrad zum Fahren,\ndreh es zum Lenken.\nMünzen und Diamanten kaufen neue Teile.", "Tocca GIOCA per correre.\nCostruisci il tuo kart in officina.\nTieni il volante per guidare,\ngiralo per sterzare.\nMonete e diamanti comprano nuovi pezzi.", "あそぶ を タップして レース！\nガレージで カートを つくろう。\nハンドルを おさえて はしり、\nまわして まがろう。\nコインと ダイヤで パーツが かえるよ。", "플레이를 눌러 경주해요.\n차고에서 카트를 꾸며요.\n핸들을 잡고 달리고,\n돌려서 방향을 바꿔요.\n코인과 다이아로 새 부품을 사요.", "Toque em JOGAR para correr.\nMonte seu kart na garagem.\nSegure o volante para dirigir,\ngire-o para virar.\nMoedas e diamantes compram peças novas.", "Нажми ИГРАТЬ, чтобы гонять.\nСобери карт в гараже.\nДержи руль, чтобы ехать,\nповорачивай его на поворотах.\nМонеты и алмазы покупают новые детали.", "Toca JUGAR para correr.\nArma tu kart en el taller.\nMantén el volante para conducir,\ngíralo para girar.\nMonedas y diamantes compran piezas nuevas.", "Yarışmak için OYNA düğmesine dokun.\nKartını garajda kur.\nSürmek için direksiyonu tut,\ndönmek için çevir.\nAltın ve elmaslarla yeni parçalar al."}},
        {"uiCreditsText", {"ORMEL KARTS\n\nاللعبة\nفريق أورمل\n\nالمحرك\nOrmel\n\nالموسيقى والأصوات\nفريق أورمل\n\nشكرا لأنك لعبت", "ORMEL KARTS\n\n游戏\nOrmel 团队\n\n引擎\nOrmel\n\n音乐和音效\nOrmel 团队\n\n谢谢你来玩！", "ORMEL KARTS\n\nGame\nThe Ormel team\n\nEngine\nOrmel\n\nMusic and sounds\nThe Ormel team\n\nThank you for playing!", "ORMEL KARTS\n\nJeu\nL'équipe Ormel\n\nMoteur\nOrmel\n\nMusique et sons\nL'équipe Ormel\n\nMerci d'avoir joué !", "ORMEL KARTS\n\nSpiel\nDas Ormel-Team\n\nEngine\nOrmel\n\nMusik und Töne\nDas Ormel-Team\n\nDanke fürs Spielen!", "ORMEL KARTS\n\nGioco\nIl team Ormel\n\nMotore\nOrmel\n\nMusica e suoni\nIl team Ormel\n\nGrazie per aver giocato!", "ORMEL KARTS\n\nゲーム\nOrmel チーム\n\nエンジン\nOrmel\n\nおんがくと こうかおん\nOrmel チーム\n\nあそんでくれて ありがとう！", "ORMEL KARTS\n\n게임\nOrmel 팀\n\n엔진\nOrmel\n\n음악과 효과음\nOrmel 팀\n\n플레이해 줘서 고마워요!", "ORMEL KARTS\n\nJogo\nEquipe Ormel\n\nMotor\nOrmel\n\nMúsica e sons\nEquipe Ormel\n\nObrigado por jogar!", "ORMEL KARTS\n\nИгра\nКоманда Ormel\n\nДвижок\nOrmel\n\nМузыка и звуки\nКоманда Ormel\n\nСпасибо за игру!", "ORMEL KARTS\n\nJuego\nEl equipo Ormel\n\nMotor\nOrmel\n\nMúsica y sonidos\nEl equipo Ormel\n\n¡Gracias por jugar!", "ORMEL KARTS\n\nOyun\nOrmel ekibi\n\nMotor\nOrmel\n\nMüzik ve sesler\nOrmel ekibi\n\nOynadığın için teşekkürler!"}},
    };
    // The drivers' names: the same in the Latin alphabets, written as they sound in the other
    // scripts; under the name, which the race's ranking asks for, and "drv" + name.
    static const char* const kGarageKeys[] = {"drvGrusk", "drvTobrin", "drvLumarie", "drvVelisande", "drvBrannoc"};
    // The list is taken once into a local, since the loop needs both its length and its elements
    // by index. It is the drivers' list, not the list of keys, that sets how often the loop runs,
    // so there must be at least as many keys as drivers: now five of each.
    const std::vector<GameText> drivers = DriverNames();
    // Goes by index because the same number picks the driver and the garage key. Each round adds
    // two rows, ten in all, so the table goes on with "Grusk", "drvGrusk", "Tobrin", "drvTobrin"
    // and so forth to "drvBrannoc". With the drivers' list empty the loop would add nothing and
    // the rest of the table would be unchanged.
    for (size_t i = 0; i < drivers.size(); ++i)
    {
        // The first of the pair stays as Named made it, under the plain name.
        rows.push_back(drivers[i]);
        // The second starts as an equal row, so for a moment two rows share one key. The next line
        // sets that right on whichever row is last, so nothing may be appended between the two.
        rows.push_back(drivers[i]);
        // Only the key changes; the twelve spellings stay those of the driver. The key is a bare
        // pointer, and the finished table is kept for the rest of the program, so what it points
        // to has to last as long. The literals in the list above do. A key put together here from
        // "drv" and the name in a temporary string would be gone by the time someone looked the
        // text up.
        rows.back().key = kGarageKeys[i];
    }
    // Arabic's own name read in another language is drawn as it stands, left to right: those files
    // hold it shaped and in the order it is seen (teh marbuta final, yeh medial, beh initial, reh
    // final, ain medial, lam initial, alef); the Arabic file holds the letters, which its reader
    // shapes.
    GameText arabic = OwnName("ar", "\uFE94\uFEF4\uFE91\uFEAE\uFECC\uFEDF\uFE8D");
    // Only column 0 is replaced, the other eleven keep the shaped form. Both spell the same seven
    // letters from opposite ends: the shaped form starts with the teh marbuta that ends the word,
    // while this one starts with the alef. The Arabic column cannot share the shaped form, because
    // a reader that shapes and mirrors its lines would turn the word round a second time and show
    // it backwards. A change to one of the two forms has to be made in the other as well.
    arabic.texts[0] = "العربية";
    // "ar" is added apart from the loop below because it is the one language name whose text is
    // not the same in every column. It goes in first, so that the names follow the same order as
    // the columns.
    rows.push_back(arabic);
    // The first entry is spelled out as a std::pair because the list's element type is worked out
    // from it; the bare braces behind it then take that type, and without it the loop would not
    // compile. These eleven and "ar" make the twelve languages, in the order of the columns. The
    // keys are the table's own and do not all follow the usual two-letter codes: Chinese is "ch"
    // and German "ger", so a key cannot be made from a device's language code as it stands. Each
    // name fills a whole row: "ko" reads "한국어" in all twelve columns.
    for (const auto& [key, name] : {std::pair{"ch", "中文"}, {"en", "English"}, {"fr", "Français"},
                                    {"ger", "Deutsch"}, {"it", "Italiano"}, {"ja", "日本語"}, {"ko", "한국어"},
                                    {"pt", "Português"}, {"ru", "Русский"}, {"es", "Español"}, {"tr", "Türkçe"}})
        rows.push_back(OwnName(key, name));
    // The come-back notifications draw one of eight keys; they say the same.
    static const char* const kNotificationKeys[] = {"Notification1", "Notification2", "Notification3", "Notification4",
                                                    "Notification5", "Notification6", "Notification7", "Notification8"};
    // The twelve texts are written once and go in under each of the eight keys, so whichever key
    // is drawn, the player reads the same line, and a new wording is made in this one place. The
    // loop goes over the list of keys itself, so a key added there gets its row without a change
    // here. To give one notification its own words, its key has to leave the list and get a row in
    // the table above; left in both places, it would have two rows.
    for (const char* key : kNotificationKeys)
        rows.push_back({key, {"تعال وتسابق معنا", "快来和我们一起比赛吧！", "Come and race with us!", "Viens faire la course avec nous !", "Komm und fahr mit uns!", "Vieni a correre con noi!", "いっしょに レースしよう！", "같이 경주하러 와요!", "Venha correr com a gente!", "Приходи гонять с нами!", "¡Ven a correr con nosotros!", "Gel, bizimle yarış!"}});
    // The tournaments screen's rows; a key the cups' screens name already (a cup's name) keeps the
    // one row it has.
    for (const GameText& row : TournamentScreenTexts())
        if (std::none_of(rows.begin(), rows.end(), [&](const GameText& had) { return std::strcmp(had.key, row.key) == 0; }))
            rows.push_back(row);
    // The test for a key already present runs over the rows as they grow, so a key that stands
    // twice among the tournaments' own rows is also taken only once, the first time. It compares
    // characters, not pointers, since equal literals from two source files need not share an
    // address. Whatever is already in the table wins: if the tournaments' rows also held
    // "cupRetro", that row would be dropped with all its texts, and the words written above would
    // be shown. A wording changed only on the tournaments' side then has no effect.
    return rows;
}
} // namespace gametexts

// Hands out the finished table, one for the whole program. A caller may keep the reference, or a
// pointer to a row, because nothing here changes the vector once it is built. The rows stand in
// the order Rows appended them and not sorted by key, so a look-up has to go through them or make
// an index of its own. Within a row the language is picked by its column, counted from 0: texts[2]
// is the English text and texts[11] the Turkish one.
const std::vector<GameText>& GameTexts()
{
    // Built on the first call and not at program start; that call runs Rows, and through it
    // TournamentScreenTexts, and later calls skip both. The language sees to it that two threads
    // arriving together build the table once, the second waiting for the first. For the same
    // reason TournamentScreenTexts must not call GameTexts: entering the set-up of a static again
    // while it is still running is undefined behaviour. If the building throws, as when memory
    // runs out, the table counts as not built and the next call tries again.
    static const std::vector<GameText> rows = gametexts::Rows();
    // A reference is sound here only because the vector is static and outlives the call. It is
    // const, so one caller cannot change a text that another will read.
    return rows;
}
} // namespace databuilder
