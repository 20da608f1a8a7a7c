// Every text of the game in every language: English, Spanish, Brazilian Portuguese, French,
// German, Russian, Vietnamese, Indonesian, Turkish. One wording a term across the game (the
// brick, the ball, the volley, the level); the player is spoken to as a friend (tú, você, tu,
// du, ты, bạn, kamu, sen). The game's own name is the same in every language.
#include "store/StringTable.h"

// clang-format off
constexpr StringEntry kStringTable[size_t(Str::Count)] = {
    // --- home screen and loading ---
    {Str::GameTitle, {"BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY", "BRICK VOLLEY"}},
    {Str::TitleBrick, {"BRICK", "BRICK", "BRICK", "BRICK", "BRICK", "BRICK", "BRICK", "BRICK", "BRICK"}},
    {Str::TitleVolley, {"VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY", "VOLLEY"}},
    {Str::Play, {"PLAY", "JUGAR", "JOGAR", "JOUER", "SPIELEN", "ИГРАТЬ", "CHƠI", "MAIN", "OYNA"}},
    {Str::Loading, {"Loading...", "Cargando...", "Carregando...", "Chargement...", "Lädt...", "Загрузка...", "Đang tải...", "Memuat...", "Yükleniyor..."}},
    {Str::Boss, {"BOSS", "JEFE", "CHEFE", "BOSS", "BOSS", "БОСС", "TRÙM", "BOS", "BOSS"}},
    {Str::Version, {"ver: <size=20>{0}</size>", "ver: <size=20>{0}</size>", "ver: <size=20>{0}</size>", "ver : <size=20>{0}</size>", "Vers.: <size=20>{0}</size>", "вер.: <size=20>{0}</size>", "bản: <size=20>{0}</size>", "ver: <size=20>{0}</size>", "sürüm: <size=20>{0}</size>"}},
    {Str::Endless, {"ENDLESS", "SIN FIN", "INFINITO", "SANS FIN", "ENDLOS", "БЕЗ КОНЦА", "VÔ TẬN", "TANPA AKHIR", "SONSUZ"}},
    {Str::EndlessContinue, {"ENDLESS\n<size=30>continue</size>", "SIN FIN\n<size=30>continuar</size>", "INFINITO\n<size=30>continuar</size>", "SANS FIN\n<size=30>reprendre</size>", "ENDLOS\n<size=30>fortsetzen</size>", "БЕЗ КОНЦА\n<size=30>продолжить</size>", "VÔ TẬN\n<size=30>chơi tiếp</size>", "TANPA AKHIR\n<size=30>lanjutkan</size>", "SONSUZ\n<size=30>devam et</size>"}},
    {Str::EndlessBest, {"ENDLESS\n<size=30>best {0}</size>", "SIN FIN\n<size=30>récord {0}</size>", "INFINITO\n<size=30>recorde {0}</size>", "SANS FIN\n<size=30>record {0}</size>", "ENDLOS\n<size=30>Rekord {0}</size>", "БЕЗ КОНЦА\n<size=30>рекорд {0}</size>", "VÔ TẬN\n<size=30>kỷ lục {0}</size>", "TANPA AKHIR\n<size=30>rekor {0}</size>", "SONSUZ\n<size=30>rekor {0}</size>"}},
    {Str::DailyEntry, {"DAILY\n<size=30>streak {0}</size>", "DIARIO\n<size=30>racha {0}</size>", "DIÁRIO\n<size=30>sequência {0}</size>", "DÉFI DU JOUR\n<size=30>série {0}</size>", "TÄGLICH\n<size=30>Serie {0}</size>", "ЗАДАНИЕ\n<size=30>серия {0}</size>", "HẰNG NGÀY\n<size=30>chuỗi {0}</size>", "HARIAN\n<size=30>beruntun {0}</size>", "GÜNLÜK\n<size=30>seri {0}</size>"}},
    {Str::RecordsEntry, {"RECORDS", "RÉCORDS", "RECORDES", "RECORDS", "REKORDE", "РЕКОРДЫ", "KỶ LỤC", "REKOR", "REKORLAR"}},

    // --- settings panel ---
    {Str::Settings, {"Settings", "Ajustes", "Configurações", "Paramètres", "Einstellungen", "Настройки", "Cài đặt", "Pengaturan", "Ayarlar"}},
    {Str::SoundOn, {"Sound On", "Sonido activado", "Som ligado", "Son activé", "Ton an", "Звук вкл.", "Âm thanh: Bật", "Suara Aktif", "Ses Açık"}},
    {Str::SoundOff, {"Sound Off", "Sonido desactivado", "Som desligado", "Son coupé", "Ton aus", "Звук выкл.", "Âm thanh: Tắt", "Suara Mati", "Ses Kapalı"}},
    {Str::MusicOn, {"Music: On", "Música: sí", "Música: sim", "Musique : oui", "Musik: an", "Музыка: вкл.", "Nhạc: Bật", "Musik: Aktif", "Müzik: Açık"}},
    {Str::MusicOff, {"Music: Off", "Música: no", "Música: não", "Musique : non", "Musik: aus", "Музыка: выкл.", "Nhạc: Tắt", "Musik: Mati", "Müzik: Kapalı"}},
    {Str::EffectsOn, {"Effects: On", "Efectos: sí", "Efeitos: sim", "Effets : oui", "Effekte: an", "Эффекты: вкл.", "Hiệu ứng: Bật", "Efek: Aktif", "Efektler: Açık"}},
    {Str::EffectsOff, {"Effects: Off", "Efectos: no", "Efeitos: não", "Effets : non", "Effekte: aus", "Эффекты: выкл.", "Hiệu ứng: Tắt", "Efek: Mati", "Efektler: Kapalı"}},
    {Str::ColourBlindOn, {"Colour-blind: On", "Modo daltónico: sí", "Modo daltônico: sim", "Mode daltonien : oui", "Farbenblind-Modus: an", "Для дальтоников: вкл.", "Chế độ mù màu: Bật", "Mode buta warna: Aktif", "Renk körü modu: Açık"}},
    {Str::ColourBlindOff, {"Colour-blind: Off", "Modo daltónico: no", "Modo daltônico: não", "Mode daltonien : non", "Farbenblind-Modus: aus", "Для дальтоников: выкл.", "Chế độ mù màu: Tắt", "Mode buta warna: Mati", "Renk körü modu: Kapalı"}},
    {Str::LargeTextOn, {"Large text: On", "Texto grande: sí", "Texto grande: sim", "Grand texte : oui", "Große Schrift: an", "Крупный текст: вкл.", "Chữ lớn: Bật", "Teks besar: Aktif", "Büyük yazı: Açık"}},
    {Str::LargeTextOff, {"Large text: Off", "Texto grande: no", "Texto grande: não", "Grand texte : non", "Große Schrift: aus", "Крупный текст: выкл.", "Chữ lớn: Tắt", "Teks besar: Mati", "Büyük yazı: Kapalı"}},
    {Str::LeftHandedOn, {"Left-handed: On", "Modo zurdo: sí", "Modo canhoto: sim", "Mode gaucher : oui", "Linkshänder: an", "Для левшей: вкл.", "Chế độ tay trái: Bật", "Mode kidal: Aktif", "Solak modu: Açık"}},
    {Str::LeftHandedOff, {"Left-handed: Off", "Modo zurdo: no", "Modo canhoto: não", "Mode gaucher : non", "Linkshänder: aus", "Для левшей: выкл.", "Chế độ tay trái: Tắt", "Mode kidal: Mati", "Solak modu: Kapalı"}},
    {Str::ReduceMotionOn, {"Reduce motion: On", "Reducir movimiento: sí", "Reduzir movimento: sim", "Réduire les animations : oui", "Bewegung reduzieren: an", "Меньше движения: вкл.", "Giảm chuyển động: Bật", "Kurangi gerakan: Aktif", "Hareketi azalt: Açık"}},
    {Str::ReduceMotionOff, {"Reduce motion: Off", "Reducir movimiento: no", "Reduzir movimento: não", "Réduire les animations : non", "Bewegung reduzieren: aus", "Меньше движения: выкл.", "Giảm chuyển động: Tắt", "Kurangi gerakan: Mati", "Hareketi azalt: Kapalı"}},
    {Str::UndoOn, {"Undo: On", "Deshacer: sí", "Desfazer: sim", "Annuler : oui", "Rückgängig: an", "Отмена хода: вкл.", "Hoàn tác: Bật", "Urungkan: Aktif", "Geri al: Açık"}},
    {Str::UndoOff, {"Undo: Off", "Deshacer: no", "Desfazer: não", "Annuler : non", "Rückgängig: aus", "Отмена хода: выкл.", "Hoàn tác: Tắt", "Urungkan: Mati", "Geri al: Kapalı"}},
    {Str::SpeedFaster, {"Speed-up: Faster", "Aceleración: rápida", "Aceleração: rápida", "Accélération : rapide", "Tempo: schneller", "Ускорение: быстрее", "Tăng tốc: Nhanh hơn", "Percepatan: Lebih cepat", "Hızlanma: Daha hızlı"}},
    {Str::SpeedNormal, {"Speed-up: Normal", "Aceleración: normal", "Aceleração: normal", "Accélération : normale", "Tempo: normal", "Ускорение: обычное", "Tăng tốc: Bình thường", "Percepatan: Normal", "Hızlanma: Normal"}},
    {Str::AimThrough, {"Aim line: Through the first brick", "Mira: atraviesa el primer ladrillo", "Mira: atravessa o primeiro tijolo", "Visée : à travers la 1re brique", "Ziellinie: durch den ersten Stein", "Прицел: сквозь первый кирпич", "Đường ngắm: Xuyên viên gạch đầu", "Garis bidik: Tembus bata pertama", "Nişan çizgisi: İlk tuğladan geçer"}},
    {Str::AimWalls, {"Aim line: To the walls", "Mira: hasta las paredes", "Mira: até as paredes", "Visée : jusqu'aux murs", "Ziellinie: bis zu den Wänden", "Прицел: до стен", "Đường ngắm: Đến tường", "Garis bidik: Sampai dinding", "Nişan çizgisi: Duvarlara kadar"}},
    {Str::HowToPlay, {"How to Play", "Cómo jugar", "Como jogar", "Comment jouer", "Spielanleitung", "Как играть", "Cách chơi", "Cara Bermain", "Nasıl Oynanır"}},
    {Str::MoreGames, {"More Games", "Más juegos", "Mais jogos", "Plus de jeux", "Mehr Spiele", "Другие игры", "Thêm trò chơi", "Game Lainnya", "Diğer Oyunlar"}},
    {Str::RateUs, {"Rate Us", "Valóranos", "Avalie-nos", "Notez-nous", "Bewerte uns", "Оцените нас", "Đánh giá", "Beri Nilai", "Bizi Değerlendir"}},
    {Str::LanguageIs, {"Language: {0}", "Idioma: {0}", "Idioma: {0}", "Langue : {0}", "Sprache: {0}", "Язык: {0}", "Ngôn ngữ: {0}", "Bahasa: {0}", "Dil: {0}"}},
    {Str::SectionSound, {"Sound", "Sonido", "Som", "Son", "Ton", "Звук", "Âm thanh", "Suara", "Ses"}},
    {Str::SectionPlayAids, {"Play aids", "Ayudas de juego", "Ajudas de jogo", "Aides de jeu", "Spielhilfen", "Помощь в игре", "Hỗ trợ chơi", "Bantuan bermain", "Oyun yardımları"}},
    {Str::SectionAccessibility, {"Accessibility", "Accesibilidad", "Acessibilidade", "Accessibilité", "Barrierefreiheit", "Доступность", "Trợ năng", "Aksesibilitas", "Erişilebilirlik"}},

    // --- confirmations ---
    {Str::Quit, {"Quit", "Salir", "Sair", "Quitter", "Beenden", "Выход", "Thoát", "Keluar", "Çıkış"}},
    {Str::LeaveGame, {"Leave the game?", "¿Salir del juego?", "Sair do jogo?", "Quitter le jeu ?", "Spiel beenden?", "Выйти из игры?", "Thoát trò chơi?", "Keluar dari game?", "Oyundan çıkılsın mı?"}},
    {Str::Yes, {"Yes", "Sí", "Sim", "Oui", "Ja", "Да", "Có", "Ya", "Evet"}},
    {Str::No, {"No", "No", "Não", "Non", "Nein", "Нет", "Không", "Tidak", "Hayır"}},
    {Str::Replay, {"Replay", "Volver a jugar", "Jogar de novo", "Rejouer", "Neu starten", "Переиграть", "Chơi lại", "Main Ulang", "Yeniden Oyna"}},
    {Str::ReplayQuestion, {"Play level {0} from the start?\nYour game on level {1} will be lost", "¿Jugar el nivel {0} desde el principio?\nSe perderá tu partida del nivel {1}", "Jogar a fase {0} do início?\nSeu jogo na fase {1} será perdido", "Jouer le niveau {0} depuis le début ?\nTa partie du niveau {1} sera perdue", "Level {0} von vorn spielen?\nDein Spiel in Level {1} geht verloren", "Начать уровень {0} сначала?\nИгра на уровне {1} будет потеряна", "Chơi màn {0} từ đầu?\nLượt chơi ở màn {1} sẽ bị mất", "Main level {0} dari awal?\nPermainanmu di level {1} akan hilang", "{0}. bölüm baştan oynansın mı?\n{1}. bölümdeki oyunun silinecek"}},
    {Str::Retry, {"Retry", "Repetir", "Repetir", "Rejouer", "Nochmal", "Заново", "Chơi lại", "Ulangi", "Tekrar"}},
    {Str::RetryQuestion, {"Start this level\nagain from the top?", "¿Empezar este nivel\nde nuevo desde el principio?", "Começar esta fase\nde novo do início?", "Recommencer ce niveau\ndepuis le début ?", "Dieses Level\nvon vorn beginnen?", "Начать этот уровень\nзаново?", "Chơi lại màn này\ntừ đầu?", "Mulai level ini\ndari awal lagi?", "Bu bölüme\nbaştan başlansın mı?"}},
    {Str::Levels, {"Levels", "Niveles", "Fases", "Niveaux", "Level", "Уровни", "Các màn", "Level", "Bölümler"}},
    {Str::LeaveLevelQuestion, {"Leave this level for\nthe level list?", "¿Salir de este nivel\na la lista de niveles?", "Sair desta fase para\na lista de fases?", "Quitter ce niveau pour\nla liste des niveaux ?", "Dieses Level verlassen\nund zur Levelliste?", "Выйти из уровня\nк списку уровней?", "Rời màn này để về\ndanh sách màn?", "Keluar dari level ini\nke daftar level?", "Bölümden çıkıp\nbölüm listesine dönülsün mü?"}},

    // --- play screen ---
    {Str::Level, {"Level", "Nivel", "Fase", "Niveau", "Level", "Уровень", "Màn", "Level", "Bölüm"}},
    {Str::LevelN, {"Level {0}", "Nivel {0}", "Fase {0}", "Niveau {0}", "Level {0}", "Уровень {0}", "Màn {0}", "Level {0}", "Bölüm {0}"}},
    {Str::BossLevel, {"Boss level!", "¡Nivel de jefe!", "Fase do chefe!", "Niveau de boss !", "Boss-Level!", "Уровень босса!", "Màn trùm!", "Level bos!", "Boss bölümü!"}},
    {Str::DragToAim, {"Drag up to aim, release to fire", "Arrastra hacia arriba para apuntar, suelta para disparar", "Arraste para cima para mirar, solte para atirar", "Glisse vers le haut pour viser, relâche pour tirer", "Nach oben ziehen zum Zielen, loslassen zum Schießen", "Тяни вверх, чтобы прицелиться, отпусти для выстрела", "Kéo lên để ngắm, thả ra để bắn", "Geser ke atas untuk membidik, lepas untuk menembak", "Nişan için yukarı sürükle, atmak için bırak"}},

    // --- end of a level and the continue offer ---
    {Str::LevelDash, {"Level - {0}", "Nivel - {0}", "Fase - {0}", "Niveau - {0}", "Level - {0}", "Уровень - {0}", "Màn - {0}", "Level - {0}", "Bölüm - {0}"}},
    {Str::LevelComplete, {"Level Complete!", "¡Nivel superado!", "Fase concluída!", "Niveau réussi !", "Level geschafft!", "Уровень пройден!", "Hoàn thành màn!", "Level selesai!", "Bölüm tamamlandı!"}},
    {Str::AllLevelsComplete, {"All Levels Complete!", "¡Todos los niveles superados!", "Todas as fases concluídas!", "Tous les niveaux réussis !", "Alle Level geschafft!", "Все уровни пройдены!", "Đã hoàn thành mọi màn!", "Semua level selesai!", "Tüm bölümler tamamlandı!"}},
    {Str::LevelFailed, {"Level Failed", "Nivel fallido", "Fase perdida", "Niveau raté", "Level verloren", "Уровень не пройден", "Thua màn", "Level gagal", "Bölüm başarısız"}},
    {Str::BrickAtBottom, {"A brick reached the bottom", "Un ladrillo llegó al fondo", "Um tijolo chegou ao fundo", "Une brique a touché le bas", "Ein Stein hat den Boden erreicht", "Кирпич дошёл до низа", "Một viên gạch đã chạm đáy", "Sebuah bata mencapai dasar", "Bir tuğla dibe ulaştı"}},
    {Str::ScoreN, {"Score {0}", "Puntos {0}", "Pontos {0}", "Score {0}", "Punkte {0}", "Счёт {0}", "Điểm {0}", "Skor {0}", "Skor {0}"}},
    {Str::Next, {"Next", "Siguiente", "Próxima", "Suivant", "Weiter", "Далее", "Tiếp", "Lanjut", "Sonraki"}},
    {Str::Skip, {"Skip", "Saltar", "Pular", "Passer", "Auslassen", "Пропуск", "Bỏ qua", "Lewati", "Atla"}},
    {Str::NoVideo, {"No video right now", "No hay vídeo ahora", "Nenhum vídeo agora", "Aucune vidéo pour le moment", "Gerade kein Video da", "Сейчас нет видео", "Hiện chưa có video", "Belum ada video", "Şu an video yok"}},
    {Str::ContinueQuestion, {"Continue?", "¿Continuar?", "Continuar?", "Continuer ?", "Weiterspielen?", "Продолжить?", "Chơi tiếp?", "Lanjutkan?", "Devam?"}},
    {Str::WatchToPushBack, {"Watch a video to push\nthe bricks back up", "Mira un vídeo para hacer\nsubir los ladrillos", "Assista a um vídeo para\nempurrar os tijolos para cima", "Regarde une vidéo pour\nfaire remonter les briques", "Sieh ein Video, um die\nSteine zurückzuschieben", "Посмотри видео, чтобы\nотодвинуть кирпичи вверх", "Xem video để đẩy\ngạch lùi lên trên", "Tonton video untuk\nmendorong bata ke atas", "Tuğlaları geri itmek için\nbir video izle"}},
    {Str::Continue, {"Continue", "Continuar", "Continuar", "Continuer", "Weiter", "Продолжить", "Tiếp tục", "Lanjutkan", "Devam"}},
    {Str::NoThanks, {"No thanks", "No, gracias", "Não, obrigado", "Non merci", "Nein danke", "Нет, спасибо", "Không, cảm ơn", "Tidak, terima kasih", "Hayır, sağ ol"}},

    // --- how to play ---
    {Str::HowAim, {"Drag to aim, release to fire.\nEvery ball bounces until it lands.", "Arrastra para apuntar, suelta para disparar.\nCada bola rebota hasta que cae.", "Arraste para mirar, solte para atirar.\nCada bola quica até cair.", "Glisse pour viser, relâche pour tirer.\nChaque balle rebondit jusqu'à retomber.", "Ziehen zum Zielen, loslassen zum Schießen.\nJeder Ball springt, bis er landet.", "Тяни, чтобы прицелиться, отпусти — выстрел.\nШар отскакивает, пока не упадёт.", "Kéo để ngắm, thả ra để bắn.\nBóng nảy mãi cho đến khi rơi xuống.", "Geser untuk membidik, lepas untuk menembak.\nSetiap bola memantul sampai mendarat.", "Nişan için sürükle, atmak için bırak.\nHer top yere inene kadar seker."}},
    {Str::HowBombs, {"Bombs have a number too: break one\nto clear a row, a column or a square.", "Las bombas también tienen número: rompe una\npara limpiar una fila, una columna o un cuadrado.", "As bombas também têm número: quebre uma\npara limpar uma linha, uma coluna ou um quadrado.", "Les bombes ont aussi un nombre : casses-en une\npour vider une ligne, une colonne ou un carré.", "Auch Bomben haben eine Zahl: Zerstöre eine,\num eine Reihe, Spalte oder ein Quadrat zu räumen.", "У бомб тоже есть число: разбей бомбу,\nчтобы очистить ряд, столбец или квадрат.", "Bom cũng có số: phá một quả\nđể dọn một hàng, một cột hoặc một ô vuông.", "Bom juga punya angka: hancurkan satu\nuntuk membersihkan baris, kolom, atau kotak.", "Bombaların da sayısı var: birini kır,\nbir satır, sütun ya da kare temizlensin."}},
    {Str::HowLasers, {"Lasers fire along their line\nevery time a ball crosses them.", "Los láseres disparan por su línea\ncada vez que una bola los cruza.", "Os lasers disparam ao longo da linha\ntoda vez que uma bola passa por eles.", "Les lasers tirent le long de leur ligne\nchaque fois qu'une balle les traverse.", "Laser feuern entlang ihrer Linie,\nsobald ein Ball sie kreuzt.", "Лазеры стреляют вдоль своей линии\nкаждый раз, когда их пересекает шар.", "Tia laser bắn dọc theo đường của nó\nmỗi khi có bóng đi qua.", "Laser menembak sepanjang garisnya\nsetiap kali bola melewatinya.", "Lazerler, içinden top her geçtiğinde\nkendi hattı boyunca ateş eder."}},
    {Str::HowSpinner, {"The spinner flings a ball\noff in a random direction.", "El girador lanza la bola\nen una dirección al azar.", "O giratório arremessa a bola\npara uma direção aleatória.", "La toupie envoie la balle\ndans une direction au hasard.", "Der Kreisel schleudert einen Ball\nin eine zufällige Richtung.", "Вертушка отбрасывает шар\nв случайную сторону.", "Con quay hất quả bóng\ntheo một hướng ngẫu nhiên.", "Pemutar melempar bola\nke arah acak.", "Döndürücü topu rastgele\nbir yöne fırlatır."}},
    {Str::HowRings, {"Catch the +1 rings: each one\nadds a ball to your volley.", "Atrapa los anillos +1: cada uno\nañade una bola a tu ráfaga.", "Pegue os anéis +1: cada um\nadiciona uma bola à sua rajada.", "Attrape les anneaux +1 : chacun\najoute une balle à ta volée.", "Sammle die +1-Ringe: Jeder gibt\ndeiner Salve einen Ball mehr.", "Лови кольца +1: каждое\nдобавляет шар в твой залп.", "Hứng vòng +1: mỗi vòng\nthêm một bóng vào loạt bắn.", "Ambil cincin +1: masing-masing\nmenambah satu bola ke tembakanmu.", "+1 halkalarını topla: her biri\natışına bir top ekler."}},
    {Str::HowBottom, {"Don't let a brick reach\nthe red line at the bottom!", "¡Que ningún ladrillo llegue\na la línea roja de abajo!", "Não deixe um tijolo chegar\nà linha vermelha lá embaixo!", "Ne laisse aucune brique atteindre\nla ligne rouge en bas !", "Lass keinen Stein die rote\nLinie unten erreichen!", "Не дай кирпичу дойти\nдо красной линии внизу!", "Đừng để gạch chạm tới\nvạch đỏ ở dưới cùng!", "Jangan biarkan bata mencapai\ngaris merah di bawah!", "Hiçbir tuğla alttaki\nkırmızı çizgiye ulaşmasın!"}},
    {Str::GotIt, {"Got it", "Entendido", "Entendi", "Compris", "Verstanden", "Понятно", "Đã hiểu", "Mengerti", "Anladım"}},

    // --- pause ---
    {Str::Paused, {"Paused", "En pausa", "Pausado", "Pause", "Pausiert", "Пауза", "Tạm dừng", "Dijeda", "Duraklatıldı"}},
    {Str::Undo, {"Undo", "Deshacer", "Desfazer", "Annuler", "Zurück", "Отменить", "Hoàn tác", "Urungkan", "Geri al"}},
    {Str::Menu, {"Menu", "Menú", "Menu", "Menu", "Menü", "Меню", "Menu", "Menu", "Menü"}},
    {Str::BoardWaits, {"Your board waits right where you left it", "Tu tablero te espera tal como lo dejaste", "Seu tabuleiro espera onde você parou", "Ton plateau t'attend là où tu l'as laissé", "Dein Spielfeld wartet genau so auf dich", "Игра ждёт тебя на том же месте", "Bàn chơi vẫn chờ bạn ở đúng chỗ cũ", "Papanmu menunggu di tempat kamu berhenti", "Tahtan bıraktığın yerde seni bekliyor"}},

    // --- a level that cannot be loaded ---
    {Str::Oops, {"Oops", "¡Uy!", "Ops", "Oups", "Hoppla", "Упс", "Ôi", "Ups", "Hay aksi"}},
    {Str::LevelNotLoaded, {"Level could not be loaded", "No se pudo cargar el nivel", "Não foi possível carregar a fase", "Impossible de charger le niveau", "Level konnte nicht geladen werden", "Не удалось загрузить уровень", "Không thể tải màn chơi", "Level tidak dapat dimuat", "Bölüm yüklenemedi"}},
    {Str::LevelNNotLoaded, {"Level {0}\ncould not be loaded", "No se pudo cargar\nel nivel {0}", "Não foi possível\ncarregar a fase {0}", "Impossible de charger\nle niveau {0}", "Level {0} konnte\nnicht geladen werden", "Не удалось загрузить\nуровень {0}", "Không thể tải\nmàn {0}", "Level {0}\ntidak dapat dimuat", "{0}. bölüm\nyüklenemedi"}},
    {Str::Back, {"Back", "Volver", "Voltar", "Retour", "Zurück", "Назад", "Quay lại", "Kembali", "Geri"}},
    {Str::PlayLevelN, {"Play level {0}", "Jugar nivel {0}", "Jogar fase {0}", "Jouer le niveau {0}", "Level {0} spielen", "Играть уровень {0}", "Chơi màn {0}", "Main level {0}", "{0}. bölümü oyna"}},

    // --- daily challenge ---
    {Str::DailyChallenge, {"Daily Challenge", "Reto diario", "Desafio diário", "Défi du jour", "Tägliche Challenge", "Задание дня", "Thử thách hằng ngày", "Tantangan Harian", "Günlük Görev"}},
    {Str::Monday, {"Monday", "Lunes", "Segunda-feira", "Lundi", "Montag", "Понедельник", "Thứ Hai", "Senin", "Pazartesi"}},
    {Str::Tuesday, {"Tuesday", "Martes", "Terça-feira", "Mardi", "Dienstag", "Вторник", "Thứ Ba", "Selasa", "Salı"}},
    {Str::Wednesday, {"Wednesday", "Miércoles", "Quarta-feira", "Mercredi", "Mittwoch", "Среда", "Thứ Tư", "Rabu", "Çarşamba"}},
    {Str::Thursday, {"Thursday", "Jueves", "Quinta-feira", "Jeudi", "Donnerstag", "Четверг", "Thứ Năm", "Kamis", "Perşembe"}},
    {Str::Friday, {"Friday", "Viernes", "Sexta-feira", "Vendredi", "Freitag", "Пятница", "Thứ Sáu", "Jumat", "Cuma"}},
    {Str::Saturday, {"Saturday", "Sábado", "Sábado", "Samedi", "Samstag", "Суббота", "Thứ Bảy", "Sabtu", "Cumartesi"}},
    {Str::Sunday, {"Sunday", "Domingo", "Domingo", "Dimanche", "Sonntag", "Воскресенье", "Chủ Nhật", "Minggu", "Pazar"}},
    {Str::Jan, {"Jan", "ene", "jan", "janv.", "Jan.", "янв.", "thg 1", "Jan", "Oca"}},
    {Str::Feb, {"Feb", "feb", "fev", "févr.", "Feb.", "февр.", "thg 2", "Feb", "Şub"}},
    {Str::Mar, {"Mar", "mar", "mar", "mars", "März", "марта", "thg 3", "Mar", "Mar"}},
    {Str::Apr, {"Apr", "abr", "abr", "avr.", "Apr.", "апр.", "thg 4", "Apr", "Nis"}},
    {Str::May, {"May", "may", "mai", "mai", "Mai", "мая", "thg 5", "Mei", "May"}},
    {Str::Jun, {"Jun", "jun", "jun", "juin", "Juni", "июня", "thg 6", "Jun", "Haz"}},
    {Str::Jul, {"Jul", "jul", "jul", "juil.", "Juli", "июля", "thg 7", "Jul", "Tem"}},
    {Str::Aug, {"Aug", "ago", "ago", "août", "Aug.", "авг.", "thg 8", "Agu", "Ağu"}},
    {Str::Sep, {"Sep", "sept", "set", "sept.", "Sept.", "сент.", "thg 9", "Sep", "Eyl"}},
    {Str::Oct, {"Oct", "oct", "out", "oct.", "Okt.", "окт.", "thg 10", "Okt", "Eki"}},
    {Str::Nov, {"Nov", "nov", "nov", "nov.", "Nov.", "нояб.", "thg 11", "Nov", "Kas"}},
    {Str::Dec, {"Dec", "dic", "dez", "déc.", "Dez.", "дек.", "thg 12", "Des", "Ara"}},
    // Day {0} of month {1}.
    {Str::DayMonth, {"{0} {1}", "{0} {1}", "{0} {1}", "{0} {1}", "{0}. {1}", "{0} {1}", "{0} {1}", "{0} {1}", "{0} {1}"}},
    // Weekday {0}, date {1}.
    {Str::WeekdayDate, {"{0} {1}", "{0}, {1}", "{0}, {1}", "{0} {1}", "{0}, {1}", "{0}, {1}", "{0}, {1}", "{0}, {1}", "{1} {0}"}},
    {Str::StreakDays, {"Streak {0} day|Streak {0} days", "Racha: {0} día|Racha: {0} días", "Sequência: {0} dia|Sequência: {0} dias", "Série : {0} jour|Série : {0} jours", "Serie: {0} Tag|Serie: {0} Tage", "Серия: {0} день|Серия: {0} дня|Серия: {0} дней", "Chuỗi {0} ngày", "Beruntun {0} hari", "Seri: {0} gün"}},
    {Str::BestN, {"Best {0}", "Récord {0}", "Recorde {0}", "Record {0}", "Rekord {0}", "Рекорд {0}", "Kỷ lục {0}", "Rekor {0}", "Rekor {0}"}},
    {Str::WonTodayStars, {"Won today with {0} star.\nPlay again for a better score.|Won today with {0} stars.\nPlay again for a better score.", "Hoy ganaste con {0} estrella.\nJuega otra vez para mejorar.|Hoy ganaste con {0} estrellas.\nJuega otra vez para mejorar.", "Vitória hoje com {0} estrela.\nJogue de novo para melhorar.|Vitória hoje com {0} estrelas.\nJogue de novo para melhorar.", "Gagné aujourd'hui avec {0} étoile.\nRejoue pour améliorer ton score.|Gagné aujourd'hui avec {0} étoiles.\nRejoue pour améliorer ton score.", "Heute mit {0} Stern gewonnen.\nSpiel nochmal für mehr Punkte.|Heute mit {0} Sternen gewonnen.\nSpiel nochmal für mehr Punkte.", "Сегодня победа: {0} звезда.\nСыграй ещё раз ради лучшего счёта.|Сегодня победа: {0} звезды.\nСыграй ещё раз ради лучшего счёта.|Сегодня победа: {0} звёзд.\nСыграй ещё раз ради лучшего счёта.", "Hôm nay thắng với {0} sao.\nChơi lại để đạt điểm cao hơn.", "Menang hari ini dengan {0} bintang.\nMain lagi untuk skor lebih baik.", "Bugün {0} yıldızla kazandın.\nDaha iyi skor için tekrar oyna."}},
    {Str::DailyAbout, {"One new level every day, the same for every player.", "Un nivel nuevo cada día, el mismo para todos.", "Uma fase nova por dia, a mesma para todos.", "Un nouveau niveau chaque jour, le même pour tous.", "Jeden Tag ein neues Level, für alle gleich.", "Каждый день новый уровень, один для всех.", "Mỗi ngày một màn mới, như nhau cho mọi người.", "Satu level baru tiap hari, sama untuk semua.", "Her gün yeni bir bölüm, herkes için aynı."}},
    {Str::ClockBehind, {"Your clock is behind {0}.\nThe challenge opens on today's date.", "Tu reloj va por detrás del {0}.\nEl reto se abre en la fecha de hoy.", "Seu relógio está antes de {0}.\nO desafio abre na data de hoje.", "Ton horloge est avant le {0}.\nLe défi s'ouvre à la date du jour.", "Deine Uhr steht vor dem {0}.\nDie Challenge öffnet am heutigen Datum.", "Часы отстают от {0}.\nЗадание открывается по сегодняшней дате.", "Đồng hồ của bạn đang trước ngày {0}.\nThử thách mở theo ngày hôm nay.", "Jammu tertinggal dari {0}.\nTantangan dibuka pada tanggal hari ini.", "Saatin {0} tarihinin gerisinde.\nGörev bugünün tarihinde açılır."}},
    {Str::PlayToday, {"PLAY TODAY", "JUGAR HOY", "JOGAR HOJE", "JOUER", "HEUTE SPIELEN", "ИГРАТЬ", "CHƠI HÔM NAY", "MAIN HARI INI", "BUGÜN OYNA"}},
    {Str::DailyTitle, {"Daily {0}", "Diario {0}", "Diário {0}", "Défi du {0}", "Täglich {0}", "Задание {0}", "Ngày {0}", "Harian {0}", "Günlük {0}"}},
    {Str::DailyComplete, {"Daily Complete!", "¡Reto diario superado!", "Desafio concluído!", "Défi réussi !", "Challenge geschafft!", "Задание выполнено!", "Hoàn thành thử thách!", "Tantangan selesai!", "Görev tamamlandı!"}},
    {Str::DailyFailed, {"Daily Failed", "Reto diario fallido", "Desafio perdido", "Défi raté", "Challenge verloren", "Задание провалено", "Thử thách thất bại", "Tantangan gagal", "Görev başarısız"}},
    {Str::PracticeNotKept, {"Practice: not kept", "Práctica: no cuenta", "Treino: não conta", "Entraînement : non compté", "Übung: zählt nicht", "Тренировка: не засчитано", "Luyện tập: không tính", "Latihan: tidak dihitung", "Antrenman: sayılmaz"}},

    // --- endless ---
    {Str::TurnN, {"Turn {0}", "Turno {0}", "Rodada {0}", "Tour {0}", "Zug {0}", "Ход {0}", "Lượt {0}", "Giliran {0}", "Tur {0}"}},
    {Str::NewBest, {"New Best!", "¡Nuevo récord!", "Novo recorde!", "Nouveau record !", "Neuer Rekord!", "Новый рекорд!", "Kỷ lục mới!", "Rekor baru!", "Yeni rekor!"}},
    {Str::RunOver, {"Run Over", "Fin de la partida", "Fim de jogo", "Partie terminée", "Runde vorbei", "Игра окончена", "Kết thúc", "Permainan selesai", "Oyun bitti"}},
    {Str::EndlessDetail, {"Score {0}  -  Turn {1}\nBest {2}  -  Best turn {3}", "Puntos {0}  -  Turno {1}\nRécord {2}  -  Mejor turno {3}", "Pontos {0}  -  Rodada {1}\nRecorde {2}  -  Melhor rodada {3}", "Score {0}  -  Tour {1}\nRecord {2}  -  Meilleur tour {3}", "Punkte {0}  -  Zug {1}\nRekord {2}  -  Bester Zug {3}", "Счёт {0}  -  Ход {1}\nРекорд {2}  -  Лучший ход {3}", "Điểm {0}  -  Lượt {1}\nKỷ lục {2}  -  Lượt xa nhất {3}", "Skor {0}  -  Giliran {1}\nRekor {2}  -  Giliran terbaik {3}", "Skor {0}  -  Tur {1}\nRekor {2}  -  En iyi tur {3}"}},

    // --- records ---
    {Str::Records, {"Records", "Récords", "Recordes", "Records", "Rekorde", "Рекорды", "Kỷ lục", "Rekor", "Rekorlar"}},
    {Str::LevelsWon, {"Levels won", "Niveles ganados", "Fases vencidas", "Niveaux gagnés", "Gewonnene Level", "Пройдено уровней", "Màn đã thắng", "Level dimenangkan", "Kazanılan bölüm"}},
    {Str::Stars, {"Stars", "Estrellas", "Estrelas", "Étoiles", "Sterne", "Звёзды", "Sao", "Bintang", "Yıldız"}},
    {Str::BestVolley, {"Best volley", "Mejor ráfaga", "Melhor rajada", "Meilleure volée", "Beste Salve", "Лучший залп", "Loạt bắn đỉnh nhất", "Tembakan terbaik", "En iyi atış"}},
    {Str::BricksBroken, {"Bricks broken", "Ladrillos rotos", "Tijolos quebrados", "Briques cassées", "Zerstörte Steine", "Разбито кирпичей", "Gạch đã phá", "Bata dihancurkan", "Kırılan tuğla"}},
    {Str::BallsFired, {"Balls fired", "Bolas lanzadas", "Bolas lançadas", "Balles tirées", "Geschossene Bälle", "Выпущено шаров", "Bóng đã bắn", "Bola ditembakkan", "Atılan top"}},
    {Str::TimePlayed, {"Time played", "Tiempo jugado", "Tempo de jogo", "Temps de jeu", "Spielzeit", "Время в игре", "Thời gian chơi", "Waktu bermain", "Oynama süresi"}},
    {Str::EndlessBestRecord, {"Endless best", "Récord sin fin", "Recorde infinito", "Record sans fin", "Rekord endlos", "Рекорд без конца", "Kỷ lục vô tận", "Rekor tanpa akhir", "Sonsuz rekoru"}},
    {Str::DailyStreak, {"Daily streak", "Racha diaria", "Sequência diária", "Série du jour", "Tagesserie", "Серия дней", "Chuỗi hằng ngày", "Beruntun harian", "Günlük seri"}},
    {Str::StarsWithThree, {"{0}  ({1} with three)", "{0}  ({1} con tres)", "{0}  ({1} com três)", "{0}  ({1} à trois)", "{0}  ({1} mit drei)", "{0}  ({1} с тремя)", "{0}  ({1} màn 3 sao)", "{0}  ({1} dengan tiga)", "{0}  ({1} üç yıldızlı)"}},
    {Str::ScoreAtTurn, {"{0}  (turn {1})", "{0}  (turno {1})", "{0}  (rodada {1})", "{0}  (tour {1})", "{0}  (Zug {1})", "{0}  (ход {1})", "{0}  (lượt {1})", "{0}  (giliran {1})", "{0}  ({1}. tur)"}},
    {Str::StreakBest, {"{0}  (best {1})", "{0}  (récord {1})", "{0}  (recorde {1})", "{0}  (record {1})", "{0}  (Rekord {1})", "{0}  (рекорд {1})", "{0}  (kỷ lục {1})", "{0}  (rekor {1})", "{0}  (rekor {1})"}},
    {Str::Seconds, {"{0} s", "{0} s", "{0} s", "{0} s", "{0} s", "{0} с", "{0} giây", "{0} dtk", "{0} sn"}},
    {Str::Minutes, {"{0} min", "{0} min", "{0} min", "{0} min", "{0} Min.", "{0} мин", "{0} phút", "{0} mnt", "{0} dk"}},
    {Str::HoursMinutes, {"{0} h {1} min", "{0} h {1} min", "{0} h {1} min", "{0} h {1} min", "{0} Std. {1} Min.", "{0} ч {1} мин", "{0} giờ {1} phút", "{0} jam {1} mnt", "{0} sa {1} dk"}},

    // --- cross-promotion panel (the games' own names are not translated) ---
    {Str::Get, {"GET", "OBTENER", "OBTER", "OBTENIR", "LADEN", "СКАЧАТЬ", "TẢI", "AMBIL", "AL"}},
    {Str::AboutTileDrop, {"Slide and stack the falling tiles", "Desliza y apila las fichas que caen", "Deslize e empilhe as peças que caem", "Fais glisser et empile les tuiles", "Schiebe und staple fallende Kacheln", "Двигай и складывай плитки", "Trượt và xếp những ô đang rơi", "Geser dan tumpuk ubin yang jatuh", "Düşen karoları kaydır ve diz"}},
    {Str::AboutOrbitGolf, {"One-tap mini golf between planets", "Minigolf de un toque entre planetas", "Minigolfe de um toque entre planetas", "Minigolf en une touche entre planètes", "Minigolf mit einem Tipp, von Planet zu Planet", "Гольф в одно касание среди планет", "Golf mini một chạm giữa các hành tinh", "Golf mini sekali ketuk antarplanet", "Gezegenler arası tek dokunuşla golf"}},
    {Str::AboutWordGarden, {"Grow words letter by letter", "Haz crecer palabras letra a letra", "Cultive palavras letra por letra", "Fais pousser des mots lettre par lettre", "Baue Wörter Buchstabe für Buchstabe", "Выращивай слова буква за буквой", "Vun trồng từ ngữ từng chữ cái", "Tumbuhkan kata huruf demi huruf", "Kelimeleri harf harf büyüt"}},

    // --- notices over any screen (posted in English below the table) ---
    {Str::NoticeDiskFull, {"Progress cannot be saved:\nthe disk is full", "No se puede guardar el progreso:\nel disco está lleno", "Não é possível salvar o progresso:\no disco está cheio", "Impossible d'enregistrer la progression :\nle disque est plein", "Fortschritt kann nicht gespeichert werden:\nder Speicher ist voll", "Прогресс не сохраняется:\nдиск заполнен", "Không thể lưu tiến trình:\nbộ nhớ đã đầy", "Progres tidak dapat disimpan:\ndisk penuh", "İlerleme kaydedilemiyor:\ndisk dolu"}},
    {Str::NoticeReadOnly, {"Progress cannot be saved:\nthe data folder is read-only", "No se puede guardar el progreso:\nla carpeta de datos es de solo lectura", "Não é possível salvar o progresso:\na pasta de dados é somente leitura", "Impossible d'enregistrer la progression :\nle dossier de données est en lecture seule", "Fortschritt kann nicht gespeichert werden:\nder Datenordner ist schreibgeschützt", "Прогресс не сохраняется:\nпапка данных только для чтения", "Không thể lưu tiến trình:\nthư mục dữ liệu chỉ cho phép đọc", "Progres tidak dapat disimpan:\nfolder data hanya-baca", "İlerleme kaydedilemiyor:\nveri klasörü salt okunur"}},
    {Str::NoticeCannotWrite, {"Progress cannot be saved:\nthe save file cannot be written", "No se puede guardar el progreso:\nno se puede escribir el archivo", "Não é possível salvar o progresso:\nnão dá para gravar o arquivo", "Impossible d'enregistrer la progression :\nle fichier ne peut pas être écrit", "Fortschritt kann nicht gespeichert werden:\ndie Datei ist nicht beschreibbar", "Прогресс не сохраняется:\nфайл сохранения недоступен", "Không thể lưu tiến trình:\nkhông ghi được tệp lưu", "Progres tidak dapat disimpan:\nberkas simpanan tidak bisa ditulis", "İlerleme kaydedilemiyor:\nkayıt dosyası yazılamıyor"}},
    {Str::NoticeLastRunUnread, {"Progress from the last run could not be read.\nIt was kept aside.", "No se pudo leer el progreso de la última partida.\nSe guardó aparte.", "Não foi possível ler o progresso da última vez.\nEle foi guardado à parte.", "La progression de la dernière partie est illisible.\nElle a été mise de côté.", "Der Fortschritt der letzten Runde war nicht lesbar.\nEr wurde beiseitegelegt.", "Прогресс прошлого запуска не прочитан.\nОн сохранён отдельно.", "Không đọc được tiến trình lần trước.\nNó đã được cất riêng.", "Progres sesi terakhir tidak terbaca.\nProgres itu disimpan terpisah.", "Son oturumun ilerlemesi okunamadı.\nAyrı bir yere kondu."}},
    {Str::NoticeKeptSaved, {"Progress kept from the last run\nis saved now.", "El progreso de la última partida\nya está guardado.", "O progresso da última vez\nfoi salvo agora.", "La progression de la dernière partie\nest enregistrée.", "Der Fortschritt der letzten Runde\nist jetzt gespeichert.", "Прогресс прошлого запуска\nтеперь сохранён.", "Tiến trình lần trước\nđã được lưu.", "Progres sesi terakhir\nsudah disimpan.", "Son oturumdaki ilerleme\nartık kaydedildi."}},
    {Str::NoticeStoreUnread, {"Saved progress could not be read.\nIt was kept aside; the game starts afresh.", "No se pudo leer el progreso guardado.\nSe guardó aparte; el juego empieza de nuevo.", "Não foi possível ler o progresso salvo.\nEle foi guardado à parte; o jogo recomeça.", "La progression enregistrée est illisible.\nElle a été mise de côté ; le jeu repart de zéro.", "Der gespeicherte Fortschritt war nicht lesbar.\nEr wurde beiseitegelegt; das Spiel beginnt neu.", "Сохранённый прогресс не прочитан.\nОн сохранён отдельно; игра начнётся заново.", "Không đọc được tiến trình đã lưu.\nNó đã được cất riêng; trò chơi bắt đầu lại.", "Progres tersimpan tidak terbaca.\nDisimpan terpisah; permainan mulai baru.", "Kayıtlı ilerleme okunamadı.\nAyrı bir yere kondu; oyun baştan başlıyor."}},
    {Str::NoticeKeptNextStart, {"Progress is kept\nand saved at the next start.", "El progreso se conserva\ny se guardará en el próximo inicio.", "O progresso está guardado\ne será salvo na próxima abertura.", "La progression est conservée\net sera enregistrée au prochain lancement.", "Der Fortschritt bleibt erhalten\nund wird beim nächsten Start gespeichert.", "Прогресс не потерян\nи сохранится при следующем запуске.", "Tiến trình vẫn được giữ\nvà sẽ lưu ở lần mở tới.", "Progres tetap terjaga\ndan disimpan saat permainan dibuka lagi.", "İlerleme korunuyor\nve bir sonraki açılışta kaydedilecek."}},
    {Str::NoticeLevelNotResumed, {"The saved game could not be resumed.\nThe level starts again.", "No se pudo reanudar la partida guardada.\nEl nivel empieza de nuevo.", "Não foi possível retomar o jogo salvo.\nA fase recomeça.", "La partie enregistrée n'a pas pu reprendre.\nLe niveau recommence.", "Das gespeicherte Spiel ließ sich nicht fortsetzen.\nDas Level beginnt neu.", "Сохранённую игру не удалось продолжить.\nУровень начнётся заново.", "Không thể chơi tiếp ván đã lưu.\nMàn chơi bắt đầu lại.", "Permainan tersimpan tidak bisa dilanjutkan.\nLevel dimulai lagi.", "Kayıtlı oyun sürdürülemedi.\nBölüm yeniden başlıyor."}},
    {Str::NoticeGameNotResumed, {"The saved game could not be resumed.\nIt starts again.", "No se pudo reanudar la partida guardada.\nEmpieza de nuevo.", "Não foi possível retomar o jogo salvo.\nEle recomeça.", "La partie enregistrée n'a pas pu reprendre.\nElle recommence.", "Das gespeicherte Spiel ließ sich nicht fortsetzen.\nEs beginnt neu.", "Сохранённую игру не удалось продолжить.\nОна начнётся заново.", "Không thể chơi tiếp ván đã lưu.\nVán chơi bắt đầu lại.", "Permainan tersimpan tidak bisa dilanjutkan.\nPermainan dimulai lagi.", "Kayıtlı oyun sürdürülemedi.\nYeniden başlıyor."}},
    {Str::NoticeFilesDamaged, {"Some game files are damaged.\nReinstalling the game mends them.", "Algunos archivos del juego están dañados.\nReinstalar el juego los repara.", "Alguns arquivos do jogo estão danificados.\nReinstalar o jogo os corrige.", "Certains fichiers du jeu sont abîmés.\nRéinstaller le jeu les répare.", "Einige Spieldateien sind beschädigt.\nEine Neuinstallation repariert sie.", "Некоторые файлы игры повреждены.\nПереустановка игры их исправит.", "Một số tệp của trò chơi bị hỏng.\nCài lại trò chơi sẽ sửa chúng.", "Beberapa berkas permainan rusak.\nPasang ulang permainan untuk memperbaikinya.", "Bazı oyun dosyaları bozuk.\nOyunu yeniden yüklemek onları onarır."}},
};
// clang-format on

namespace {
// Proves at compile time that the table can be indexed by key: entry i must carry the key whose
// value is i, and its first text, the English one, must not be null. The other languages' slots
// are not looked at, so a text left out at the end of an entry does not stop the build and whoever
// adds an entry has to count its nine texts. An empty string passes too, since only the pointer is
// tested. The table has to stay constexpr for this function to read it during compilation.
constexpr bool InKeyOrder() {
    // The bound is the array's own size, so no index runs past the table. Take the fourth entry, i
    // = 3: its key is Str::Play, which has to equal Str(3). Were the entries of Play and Loading
    // swapped, index 3 would hold Str::Loading, whose value is 4, and the check would end there
    // with false. An entry missing in the middle moves the later ones up by one, so the first key
    // after the gap fails in the same way. One missing at the very end leaves a zeroed last
    // element, whose key is value 0, GameTitle, and not the last key.
    for (size_t i = 0; i < size_t(Str::Count); ++i)
        if (kStringTable[i].key != Str(i) || !kStringTable[i].text[0]) return false;
    // Reached once the indices 0 to Count - 1 have all matched. As each key then equals its own
    // position, no key is missing and none appears twice, so size_t(key) finds the entry without a
    // search. Str::Count itself has no entry and must not be used as an index.
    return true;
}
// Stops the build when the order is broken, at no cost while the game runs. It has to stand below
// both the table and InKeyOrder, because a constexpr function can be used in a constant expression
// only after its definition. To add a text, put the key into Str and the entry into the table at
// the same place. With the key alone, the table is one entry short and the comparison fails from
// that place on; with the entry alone, the array has more initializers than Str::Count allows and
// does not compile.
static_assert(InKeyOrder(), "one entry a key, in the order of Str");
}  // namespace
